#pragma once

#include <QByteArray>

// The characters the entity references of a template expand to in all: the
// replacement text of every reference to an entity its document type
// declares, nested references included. A reference inside a comment counts
// too, so the figure is never below what a reader expands. Stops counting
// once past limit.
qint64 ReportTemplateEntityExpansion(const QByteArray &xml, qint64 limit);
