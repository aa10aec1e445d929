#include "password_field.hpp"

#include <QMouseEvent>

void password_field::show_password(const QString& password) {
    replace_text(password);
}

void password_field::mouseDoubleClickEvent(QMouseEvent* event) {
    // The line edit's own handling first: it also starts the wait for a triple-click.
    wiping_field::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        selectAll();
}
