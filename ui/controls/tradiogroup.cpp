#include "controls/tradiogroup.h"

#include "controls/text.h"

#include <QRadioButton>

TRadioGroup::TRadioGroup(QWidget* parent, const forms::RadioGroup& layout)
    : QGroupBox(FromUtf8(layout.caption), parent), caption_(FromUtf8(layout.caption)), options_(new QWidget(this)),
      buttons_(this)
{
    setGeometry(layout.bounds.left, layout.bounds.top, layout.bounds.width, layout.bounds.height);
    options_->setGeometry(0, 0, layout.bounds.width, layout.bounds.height);
    for (int index = 0; index < static_cast<int>(layout.items.size()); ++index) {
        auto* item = new QRadioButton(FromUtf8(layout.items[static_cast<std::size_t>(index)]), options_);
        const forms::Rect bounds = layout.Item(static_cast<std::size_t>(index));
        item->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
        buttons_.addButton(item, index);
    }
    // Every click by the user on an option, by mouse, Space, an arrow key or
    // a screen reader's action, the one on the option already checked too:
    // the test flow tells which is a choice. A click that checks an option
    // is reported by its toggle (a screen reader's toggles without a click),
    // a click on the option already checked by the click itself. Clear()
    // only unchecks and reports nothing.
    connect(&buttons_, &QButtonGroup::idPressed, this,
            [this](int id) { pressedWhileChecked_ = buttons_.button(id)->isChecked(); });
    connect(&buttons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked && OnClick)
            OnClick(id);
    });
    connect(&buttons_, &QButtonGroup::idClicked, this, [this](int id) {
        if (pressedWhileChecked_ && OnClick)
            OnClick(id);
        pressedWhileChecked_ = false;
    });
}

void TRadioGroup::Clear()
{
    QAbstractButton* checked = buttons_.checkedButton();
    if (!checked)
        return;
    buttons_.setExclusive(false);
    checked->setChecked(false);
    buttons_.setExclusive(true);
}

QRadioButton* TRadioGroup::Item(int index) const
{
    return static_cast<QRadioButton*>(buttons_.button(index));
}

// A screen reader speaks the names of the groups the focus enters, not their
// descriptions: the description follows the caption in the group's name,
// and stays its description too.
void TRadioGroup::SetDescription(const QString& description)
{
    setAccessibleName(description.isEmpty() ? QString() : caption_ + u'\n' + description);
    setAccessibleDescription(description);
}

void TRadioGroup::FocusAnswer()
{
    QAbstractButton* target = buttons_.checkedButton();
    if (!target)
        target = buttons_.buttons().value(0);
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}
