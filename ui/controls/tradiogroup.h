#pragma once

#include "forms/layout.h"

#include <QButtonGroup>
#include <QGroupBox>

#include <functional>

class QRadioButton;

// A framed group of option buttons in one column. It reports every click by
// the user on an option; a click on the frame or its caption, and Clear(),
// report nothing.
class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(QWidget* parent, const forms::RadioGroup& layout);

    std::function<void(int index)> OnClick;

    // Leaves no option selected.
    void Clear();
    // The selected option's index, or -1.
    int ItemIndex() const { return buttons_.checkedId(); }
    QRadioButton* Item(int index) const;
    // Puts the keyboard focus on the selected option, or on the first one.
    void FocusAnswer();
    // What a screen reader says of the group as the focus enters it from
    // outside, after its caption; empty for the caption alone.
    void SetDescription(const QString& description);

private:
    const QString caption_;
    // The options' parent: options whose parent is the group box are
    // labelled by its caption, and a screen reader repeats that label, the
    // description with it, on every move between them.
    QWidget* const options_;
    QButtonGroup buttons_;
    bool pressedWhileChecked_ = false;
};
