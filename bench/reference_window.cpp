// The yardstick for start-up: a plain Qt Widgets window with the same controls,
// texts and geometry as the program's main window in its first state, written
// the ordinary Qt way. The picture and the icon come from a Qt resource
// through the image readers (the JPEG plugin), the picture is shown by a
// QLabel holding a smoothly scaled pixmap, the texts are plain QLabels with
// the toolkit's default font, and nothing is tuned.
//
// Started with LIVANDRA_EXIT_AFTER_FIRST_PAINT set, it reports its first
// complete paint exactly as the probed program does (startup_probe.h) and quits.

#include "startup_probe.h"

#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace {

QLabel* TextLabel(QWidget* parent, int left, int top, const QString& text, const QColor& color = {})
{
    auto* label = new QLabel(text, parent);
    if (color.isValid()) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool probe = startup_probe::Requested();
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("\"Ливандра\""));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.xpm")));

    QWidget window;
    window.setWindowTitle(QStringLiteral("\"Ливандра\""));
    window.move(465, 311);
    window.resize(294, 220);

    auto* picture = new QLabel(&window);
    picture->setGeometry(0, 0, 294, 220);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(QPixmap(QStringLiteral(":/background.jpg"))
                           .scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));

    TextLabel(&window, 16, 16,
              QStringLiteral("Тест позволяет определить процентное соотно-\nшение типов темперамента, "
                             "присущее конкрет-\nному человеку"));
    TextLabel(&window, 16, 72, QString());
    TextLabel(&window, 160, 56, QString(), Qt::red);
    QLabel* you = TextLabel(&window, 16, 56, QStringLiteral("Вы:"), Qt::blue);
    you->hide();

    auto* group = new QGroupBox(QStringLiteral(" Вариант ответа  "), &window);
    group->setGeometry(16, 137, 113, 73);
    auto* yes = new QRadioButton(QStringLiteral("да"), group);
    yes->setGeometry(8, 18, 97, 20);
    auto* no = new QRadioButton(QStringLiteral("нет"), group);
    no->setGeometry(8, 42, 97, 20);
    group->setEnabled(false);
    group->hide();

    auto* start = new QPushButton(QStringLiteral("Старт"), &window);
    start->setGeometry(212, 152, 75, 25);
    auto* quit = new QPushButton(QStringLiteral("Выход"), &window);
    quit->setGeometry(212, 184, 75, 25);
    QObject::connect(quit, &QPushButton::clicked, &window, &QWidget::close);
    auto* help = new QPushButton(QStringLiteral("?"), &window);
    help->setGeometry(272, 4, 20, 20);

    window.show();
    if (probe)
        startup_probe::ExitAfterFirstPaint(window);
    return QApplication::exec();
}
