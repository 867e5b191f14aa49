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

// A built-in row of the condition lists: the same name and identity in every
// database, new or upgraded; SysIndex is also its position.
struct TBuiltInListRow {
    int SysIndex;
    const char *Name;
    const char *UniqueGuid;
};

inline constexpr TBuiltInListRow BuiltInConditions[] = {
    {1, "Mint", "{4D64B1F6-51D7-4B71-8285-2723597AAC56}"},
    {2, "Extra Fine (EF)", "{6AC51A19-8A33-410A-A7FC-8F2F025D1678}"},
    {3, "Very Fine (VF)", "{B4B1DE3F-0FFE-489F-9BA5-7177154C3315}"},
    {4, "Fine (F)", "{B36756BC-1642-4D6B-B896-177EF30BDCE3}"},
    {5, "Average (AVG)", "{E7E7DC44-5A6E-4FDF-A6B5-F4F97A2B4483}"},
    {6, "Poor", "{908FADF9-1850-4D4E-8060-CAFF9691F5F3}"},
};

inline constexpr TBuiltInListRow BuiltInGumConditions[] = {
    {1, "Mint Never Hinged (MNH)", "{B0834B28-49B6-4C07-A12B-F28BF4352E8C}"},
    {2, "Lightly Hinged (LH)", "{88652C11-1E73-43B1-BD64-3DC6E5942ED6}"},
    {3, "Heavily Hinged (HH)", "{580579D7-F439-4E3B-AD82-C4A793ABB6E8}"},
    {4, "Hinge Remaining (HR)", "{2CEC3F89-6ED6-424C-8163-CB2E39CE85E8}"},
    {5, "Original Gum (OG)", "{5D03AEC5-A21E-4A40-B599-2514379200EA}"},
    {6, "No Gum (NG)", "{F7BA00A4-4A6C-4840-BDB4-D7F3ED8132E7}"},
    {7, "Regummed (RG)", "{8986EB08-8DEC-48DD-AA3A-4EC973ED211C}"},
};
