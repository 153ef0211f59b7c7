#pragma once
#include "data/tabledesc.h"

#include <QVector>

namespace ruvo {

// The company table `sirket` and the user table `user`, every column in
// table order, captioned as the administration tool's screens label their
// boxes. The tool writes them; the client's change history names their
// columns by the same captions.
const TableDesc &sirketTable();
const TableDesc &userTable();
// The 32 "EVET"/"HAYIR" right columns of `user`, in table order, with the
// labels the user screen gives them.
struct RightColumn {
    const char *column;
    const char *label;
};
const QVector<RightColumn> &userRightColumns();

} // namespace ruvo
