#pragma once

#include <QStringList>

// The field groups of a holding row (VRL_QUANTITY), shared by the browser's
// quantities view and the editor's holdings list.
const QStringList &HoldingQuantityFields();
const QStringList &HoldingValueFields();
const QStringList &HoldingPlaceFields();
