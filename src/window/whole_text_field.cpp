#include "whole_text_field.hpp"

#include <QMouseEvent>

void whole_text_field::mouseDoubleClickEvent(QMouseEvent* event) {
    // The line edit's own handling first: it also starts the wait for a triple-click.
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        selectAll();
}
