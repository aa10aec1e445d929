/*
 * Turns the length field's text into either an error box or a new password. The text is read as a
 * length, a string of that size is filled in place, and only then are the two fields touched, so a
 * refused length or a failed random source leaves the old password showing.
 */
#include "generate_command.hpp"

#include "length_input/length_input.hpp"

#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QStringView>

#include <span>
#include <string_view>
#include <system_error>
#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace {

static_assert(max_length == 100000, "the too-large message names the limit");

QString refusal_message(length_refusal refusal) {
    switch (refusal) {
    case length_refusal::not_whole_number:
        return u"Пожалуйста, введи целое число для длины!"_s;
    case length_refusal::zero:
        return u"Длина должна быть больше 0!"_s;
    case length_refusal::too_large:
        return u"Длина должна быть не больше 100000!"_s;
    }
    return {};
}

// A modal box over the window; returns once the user has dismissed it.
void show_error(QWidget* window, const QString& message) {
    QMessageBox::critical(window, u"Ошибка"_s, message);
}

} // namespace

void click_button(const window_widgets& ui, password_maker make_password) {
    const QString input_text = ui.length_entry->text();
    const QStringView units(input_text);
    // Borrows the buffer of input_text, which therefore has to stay alive and unchanged until
    // read_length returns.
    const auto reading =
        read_length(std::u16string_view(units.utf16(), static_cast<std::size_t>(units.size())));
    if (const auto* refusal = std::get_if<length_refusal>(&reading)) {
        show_error(ui.window, refusal_message(*refusal));
        return;
    }
    const std::size_t user_length = std::get<std::size_t>(reading);

    // The field shares this text rather than copying it, so the password is written once.
    QString new_password(static_cast<qsizetype>(user_length), Qt::Uninitialized);
    try {
        // The string starts uninitialised, so the maker has to write every unit of the span: for
        // "12", all 12 of them.
        make_password(std::span(reinterpret_cast<char16_t*>(new_password.data()), user_length));
    } catch (const std::system_error&) {
        show_error(ui.window, u"Не удалось получить случайные данные от системы!"_s);
        return;
    }
    // Not reached after an error, so a refused length can still be undone in its field.
    ui.length_entry->forget_edits();
    ui.password_entry->show_password(new_password);
}
