#include "main_window.hpp"

#include "accessibility.hpp"
#include "fixed_size.hpp"
#include "generate_command.hpp"
#include "password_copies/wiping_field.hpp"
#include "password_field.hpp"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Adds `widget` at its natural size, centred, with fixed gaps above and below it; the gaps of
// neighbours add up.
void pack(QVBoxLayout& layout, QWidget* widget, int above, int below) {
    layout.addSpacing(above);
    layout.addWidget(widget, 0, Qt::AlignHCenter);
    layout.addSpacing(below);
}

// Makes `field` a single-line field `characters` average characters of its own font wide, text
// centred, taking and showing text of any length.
template <class Field>
Field* make_field(Field* field, int point_size, int characters) {
    field->setFont(QFont(u"Arial"_s, point_size));
    field->setAlignment(Qt::AlignCenter);
    // The default cap of 32767 would silently cut a long paste or a long password.
    field->setMaxLength(std::numeric_limits<int>::max());
    // Qt's own width hint is 17 'x' wide plus frame and margins; keep those and swap the
    // seventeen x's for the wanted number of average characters.
    const QFontMetrics metrics(field->font());
    const int chrome = field->sizeHint().width() - 17 * metrics.horizontalAdvance(u'x');
    field->setFixedWidth(chrome + characters * metrics.averageCharWidth());
    return field;
}

} // namespace

window_widgets build_window(QWidget& window, password_maker make_password) {
    present_to_screen_readers();
    window.setWindowTitle(u"Генератор паролей"_s);
    window.setFixedSize(400, 270);
    // Fixed size alone still leaves a maximise button on some window managers, and on Windows a
    // sizing border, whose resize cursors promise what the window then refuses.
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    keep_fixed_size(window);

    // The widgets stand on a plain panel that fills the window and holds the focus at start.
    auto* panel = new QWidget;
    auto* window_layout = new QVBoxLayout(&window);
    window_layout->setContentsMargins(0, 0, 0, 0);
    window_layout->addWidget(panel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* length_label = new QLabel(u"Введите длину пароля:"_s);
    length_label->setFont(QFont(u"Arial"_s, 11));
    pack(*layout, length_label, 15, 5);

    auto* length_entry = make_field(new wiping_field, 12, 10);
    // A screen reader names the field by its label.
    length_label->setBuddy(length_entry);
    pack(*layout, length_entry, 5, 5);
    length_entry->setText(u"12"_s);

    auto* btn = new QPushButton(u"Сгенерировать пароль"_s);
    btn->setFont(QFont(u"Arial"_s, 11, QFont::Bold));
    // A style sheet is the one way to colour a button that every platform style honours; the
    // border has to be set too, or native styles ignore the background.
    btn->setStyleSheet(u"QPushButton { background-color: #4CAF50; color: white;"
                       u" border: 1px solid #3E8E41; padding: 5px 12px; }"
                       u"QPushButton:focus { border-color: white; }"
                       u"QPushButton:pressed { background-color: #3E8E41; }"_s);
    pack(*layout, btn, 15, 15);

    auto* password_entry = make_field(new password_field, 14, 25);
    // Heard, never shown: the field has no label of its own.
    password_entry->setAccessibleName(u"Сгенерированный пароль"_s);
    pack(*layout, password_entry, 10, 10);
    layout->addStretch();

    const window_widgets ui{&window, length_label, length_entry, btn, password_entry};
    QObject::connect(btn, &QPushButton::clicked, &window,
                     [ui, make_password] { click_button(ui, make_password); });

    // Qt hands the focus to the first field when the window is first activated; holding it on
    // the panel starts with none of the four focused, and Tab still reaches the fields. Not on the
    // window itself: a screen reader whose focus is on a window (Orca 48) moves it silently to
    // whatever the first key focuses, and would say nothing of the length field at the first Tab.
    panel->setFocus();
    return ui;
}
