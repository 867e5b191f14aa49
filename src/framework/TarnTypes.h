#pragma once

#include <QString>
#include <stdexcept>

// The program's one exception class: raised when cached updates cannot be
// applied and by the save code of editors and imports.
class EError : public std::runtime_error {
public:
    explicit EError(const QString &message)
        : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString &message() const { return FMessage; }

private:
    QString FMessage;
};

enum TUserSettingsAction { gaSave = 0, gaLoad = 1, gaDefault = 2 };

enum TFilterBuilerType { fbtMain = 0 };
