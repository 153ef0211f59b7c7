#pragma once
#include <QString>

namespace ruvo {

// One grid column, described as data by the screen.
struct GridColumn {
    QString field;          // column of the result set
    QString heading;
    bool visible = true;
    int width = 0;          // pixels; 0 lets the grid choose
    bool readOnly = false;  // never edited, even in an editable grid
    bool upperCase = false; // letters typed into its editor turn upper case
    QString format{};       // number picture (formats::number); empty: every digit
};

} // namespace ruvo
