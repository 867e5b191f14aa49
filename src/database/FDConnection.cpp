#include "FDConnection.h"

#include "DatabaseAccount.h"
#include "framework/TarnTypes.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

void bindAll(QSqlQuery &query, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, params.at(i));
}

}

QString SqlErrorText(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return text.trimmed();
}

bool IsPlainIdentifier(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return pattern.match(name).hasMatch();
}

TFDConnection::TFDConnection(const QString &name) : FName(name)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), FName);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
}

TFDConnection::~TFDConnection()
{
    Close();
    QSqlDatabase::removeDatabase(FName);
}

QSqlDatabase TFDConnection::Db() const
{
    return QSqlDatabase::database(FName, false);
}

bool TFDConnection::Connected() const
{
    return Db().isOpen();
}

void TFDConnection::Open()
{
    Close();
    QSqlDatabase db = Db();
    db.setHostName(QString());
    db.setDatabaseName(FDatabase.trimmed());
    db.setUserName(DatabaseAccount().UserName);
    db.setPassword(DatabaseAccount().Password);
    if (!db.open())
        throw EError(SqlErrorText(db.lastError()));
    if (AfterConnect)
        AfterConnect();
}

void TFDConnection::Close()
{
    QSqlDatabase db = Db();
    if (!db.isOpen())
        return;
    if (FInTransaction)
        db.rollback();
    FInTransaction = false;
    db.close();
}

void TFDConnection::StartTransaction()
{
    if (FInTransaction)
        throw EError(QStringLiteral("A transaction is already running on %1.").arg(FName));
    QSqlDatabase db = Db();
    if (!db.transaction())
        throw EError(SqlErrorText(db.lastError()));
    FInTransaction = true;
}

void TFDConnection::Commit()
{
    if (!FInTransaction)
        return;
    QSqlDatabase db = Db();
    const bool ok = db.commit();
    if (!ok) {
        const QString message = SqlErrorText(db.lastError());
        db.rollback();
        FInTransaction = false;
        throw EError(message);
    }
    FInTransaction = false;
}

void TFDConnection::Rollback()
{
    if (!FInTransaction)
        return;
    Db().rollback();
    FInTransaction = false;
}

int TFDConnection::ExecSQL(const QString &sql, const QVariantList &params)
{
    QSqlQuery query(Db());
    // Without values the text goes to the engine untouched: the driver's
    // placeholder parsing would take ":NAME" in PSQL bodies for a parameter.
    if (params.isEmpty()) {
        if (!query.exec(sql))
            throw EError(SqlErrorText(query.lastError()));
        return query.numRowsAffected();
    }
    if (!query.prepare(sql))
        throw EError(SqlErrorText(query.lastError()));
    bindAll(query, params);
    if (!query.exec())
        throw EError(SqlErrorText(query.lastError()));
    return query.numRowsAffected();
}

QVariant TFDConnection::ExecSQLScalar(const QString &sql, const QVariantList &params)
{
    QSqlQuery query(Db());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw EError(SqlErrorText(query.lastError()));
    bindAll(query, params);
    if (!query.exec())
        throw EError(SqlErrorText(query.lastError()));
    return query.next() ? query.value(0) : QVariant();
}

qint64 TFDConnection::NextGeneratorValue(const QString &generator)
{
    if (!IsPlainIdentifier(generator))
        throw EError(QStringLiteral("Invalid generator name: %1").arg(generator));
    return ExecSQLScalar(QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(generator))
        .toLongLong();
}
