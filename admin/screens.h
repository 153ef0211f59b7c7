#pragma once
#include "data/context.h"

#include <QString>
#include <functional>

class QWidget;

namespace ruvo {

class TKaynak;

// Creates a new window of one of the administration tool's screens.
using AdminScreenFactory = std::function<QWidget *(const Context &context, TKaynak &kaynak, QWidget *parent)>;

// The factory of a window class (Tsirketf, Tkullanicif, Tsifref,
// Tyetkilendirme_y); empty while that screen does not exist.
AdminScreenFactory adminScreenFactory(const QString &windowClass);

} // namespace ruvo
