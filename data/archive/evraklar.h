#pragma once
#include "data/archive/archive.h"

#include <QGroupBox>
#include <QStringList>
#include <QVariant>
#include <functional>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace ruvo {

class Dialogs;

// How one card shows its scanned documents.
struct EvrakKind {
    QString folder;      // kind folder under ARSIV
    QString title;       // group caption
    QString attachText;  // button captions
    QString openText;
    QString removeText;
    bool openOnSelect = false; // a click on a name, or an arrow-key move onto it, opens it

    static EvrakKind caseFile();        // case card: DOSYALAR, "Evraklar", opens only by button
    static EvrakKind powerOfAttorney(); // VEKALET
    static EvrakKind feeContract();     // SOZLESME
    static EvrakKind promissoryNote();  // SENET
};

// The document group of a card: the attachment list (`ListBox1`) and the
// attach / open / remove buttons. The card owns the list's content: it fills
// it when it loads a record, reads it when it saves, and asks
// allowRecordDeletion() before deleting a record where that rule applies.
// Attaching and removing change the archive folder at once and emit
// changed(); the record changes only when the card saves.
class Evraklar : public QGroupBox {
    Q_OBJECT
public:
    Evraklar(const EvrakKind &kind, Dialogs *dialogs, QWidget *parent = nullptr);

    // ARSIVYOLU as the card read it from server.mdb when it was shown.
    void setArchiveRoot(const QString &root) { root_ = root; }
    // The key box's text; asked at the moment of every operation.
    void setKeySource(std::function<QString()> key) { key_ = std::move(key); }

    // Filling the list neither opens a document nor emits changed().
    void setNames(const QStringList &names);
    QStringList names() const;
    // Asked before a listed document is removed from the archive.
    static QString removeQuestion(const QString &name);
    void setDosyalar(const QVariant &value) { setNames(archive::splitNames(value)); }
    QString dosyalar() const { return archive::joinNames(names()); }
    void clear() { setNames({}); }

    // False, after telling the user and putting the cursor into the list,
    // while any name is listed.
    bool allowRecordDeletion();

    QListWidget *list() const { return list_; }
    QPushButton *attachButton() const { return attach_; }
    QPushButton *openButton() const { return open_; }
    QPushButton *removeButton() const { return remove_; }

public slots:
    void attach();
    void openSelected();
    void removeSelected();

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    archive::Place place() const;
    int selectedRow() const;
    void openRow(int row);
    void fill(const QStringList &names, int current);
    void tell(const QString &text);
    void onSelectionChanged();
    void onItemClicked(QListWidgetItem *item);

    EvrakKind kind_;
    Dialogs *dialogs_;
    QString root_;
    std::function<QString()> key_;
    QListWidget *list_;
    QPushButton *attach_;
    QPushButton *open_;
    QPushButton *remove_;
    bool filling_ = false;
    int rowAtPress_ = -1;
};

} // namespace ruvo
