#pragma once
#include "data/lists/listscreen.h"
#include "data/tabledesc.h"

namespace ruvo {

namespace sureler {
const TableDesc &kindTable();    // sureturu
const TableDesc &holidayTable(); // tatil
} // namespace sureler

// "Süre Türü Tanımı": the kinds of legal period, edited in place (a kind
// is known by its name), rows added with Insert and deleted with
// "Kayıt Sil". Each kind's recess column holds the days a last day inside
// the judicial recess moves past 31 August, 0 where the recess does not
// apply.
class Tsureturu : public ListScreen {
    Q_OBJECT
public:
    explicit Tsureturu(const Context &context, QWidget *parent = nullptr);
    static ListSpec listSpec();
};

// "Tatil Günleri": the public holidays by date, searched by name; the
// office corrects a date where the announced calendar differs from the
// computed one (shown beside it, not editable).
class Ttatil : public ListScreen {
    Q_OBJECT
public:
    explicit Ttatil(const Context &context, QWidget *parent = nullptr);
    static ListSpec listSpec();
};

} // namespace ruvo
