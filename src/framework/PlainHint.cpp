/*
 * Escapes only text Qt would take for markup; pre-wrap keeps its blanks and line breaks.
 */
#include "framework/PlainHint.h"

#include <QTextDocument>

QString PlainHint(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(text.toHtmlEscaped());
}
