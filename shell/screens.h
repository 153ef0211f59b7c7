#pragma once
#include "data/context.h"
#include "data/tablecatalog.h"

#include <QString>
#include <functional>

class QWidget;

namespace ruvo {

// Creates a new instance of a screen by its window class (Tfirmaf, ...).
using ScreenFactory = std::function<QWidget *(const Context &context, QWidget *parent)>;

// The factory of a window class; empty while that screen does not exist.
ScreenFactory screenFactory(const QString &windowClass);

// The tables of the database by the names the client's screens call them,
// with their descriptions: what the change history shows (Context::tables).
const TableCatalog &clientTables();

} // namespace ruvo
