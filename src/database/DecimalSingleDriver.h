#pragma once

#include <QSqlDatabase>
#include <QSqlDriver>

// The QIBASE driver with one change: a FLOAT column's value comes out as the
// shortest decimal that its single-precision value stands for (a typed
// 1234.56 reads as 1234.56, not as the nearest double 1234.56005859375), so
// that what is shown, summed, exported and compared is what was typed.
// Everything else is passed through to a QIBASE connection of its own.
class DecimalSingleDriver : public QSqlDriver {
    Q_OBJECT
public:
    // connectionName: a free name for the inner QIBASE connection, which the
    // owner removes after the outer one (a driver cannot remove a connection
    // while its own is being removed).
    explicit DecimalSingleDriver(const QString &connectionName, QObject *parent = nullptr);
    ~DecimalSingleDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString &db, const QString &user, const QString &password, const QString &host, int port,
              const QString &options) override;
    void close() override;
    bool isOpen() const override;
    QSqlResult *createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType tableType) const override;
    QSqlIndex primaryIndex(const QString &tableName) const override;
    QSqlRecord record(const QString &tableName) const override;
    QString formatValue(const QSqlField &field, bool trimStrings = false) const override;
    QString escapeIdentifier(const QString &identifier, IdentifierType type) const override;
    QString sqlStatement(StatementType type, const QString &tableName, const QSqlRecord &rec,
                         bool preparedStatement) const override;
    bool isIdentifierEscaped(const QString &identifier, IdentifierType type) const override;
    QString stripDelimiters(const QString &identifier, IdentifierType type) const override;
    QVariant handle() const override;

private:
    bool transaction(bool (QSqlDatabase::*step)());

    QSqlDatabase FInner;
};

// The shortest decimal of the single-precision value nearest to `value`.
double ShortestDecimalOfSingle(double value);
