#pragma once
#include "data/status.h"

#include <QString>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

namespace ruvo {

// The one place where a database error becomes what the user reads.
//
// Every failed statement of the data layer is turned into a Status by
// dbFailure(): the kind of failure (Fault) is taken from the server's or the
// client library's error number, and the message is a Turkish sentence for
// that kind with the server's own text below it.

// What a failed statement was doing: it decides whether a connection that
// dropped during it leaves the outcome unknown.
enum class Statement {
    Read,   // changes nothing (select, show, set): safe to run again
    Write,  // changes rows; on its own (autocommit) it is done once sent
    Commit, // ends a transaction: once sent, done or not, nobody knows
};

// The kind of failure for an error. `inTransaction`: the statement ran inside
// an open transaction, which the server rolls back when the connection drops,
// so a write there that lost its connection is known not to have happened.
Fault faultOf(const QSqlError &error, Statement statement = Statement::Read, bool inTransaction = false);

// A failure Status for an error: its kind, and a message made of the Turkish
// sentence with the server's own text below it.
Status dbFailure(const QSqlError &error, Statement statement = Statement::Read, bool inTransaction = false);
// The same for a statement that failed: whether it reads or writes is taken
// from its text, whether it ran inside a transaction from its connection.
Status dbFailure(const QSqlQuery &query);
// A failed connection-level call (open, transaction, commit) of `db`.
Status dbFailure(const QSqlDatabase &db, Statement statement = Statement::Read);

// The Turkish sentence for a kind of failure; a general one for Fault::Other,
// empty for Fault::None.
QString faultSentence(Fault fault);

// What the user reads for a failure: the sentence, and below it the server's
// own text (left out when empty).
QString userMessage(Fault fault, const QString &serverText);

// The server's own text of an error with its number: "Duplicate entry 'A' for
// key 'PRIMARY' (1062)".
QString serverText(const QSqlError &error);

// Whether a statement's text only reads (select, show, set ...).
bool isReadStatement(const QString &sql);

// Open transactions are marked on their connection, so that a failure inside
// one is judged rightly (see faultOf). Used by Transaction.
void markTransaction(const QSqlDatabase &db, bool open);
bool inTransaction(const QSqlDatabase &db);

} // namespace ruvo
