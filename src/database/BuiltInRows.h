#pragma once

#include <array>

// Built-in rows that every collection file carries with the same identity, so
// that files which synchronise with each other agree on them.
namespace BuiltInRows {

struct NamedRow {
    const char *name;
    const char *guid;
};

// SYS_INDEX and POS of a condition are its position here, from 1.
inline constexpr std::array<NamedRow, 6> Conditions{{
    {"Mint", "{4D64B1F6-51D7-4B71-8285-2723597AAC56}"},
    {"Extra Fine (EF)", "{6AC51A19-8A33-410A-A7FC-8F2F025D1678}"},
    {"Very Fine (VF)", "{B4B1DE3F-0FFE-489F-9BA5-7177154C3315}"},
    {"Fine (F)", "{B36756BC-1642-4D6B-B896-177EF30BDCE3}"},
    {"Average (AVG)", "{E7E7DC44-5A6E-4FDF-A6B5-F4F97A2B4483}"},
    {"Poor", "{908FADF9-1850-4D4E-8060-CAFF9691F5F3}"},
}};

inline constexpr std::array<NamedRow, 7> GumConditions{{
    {"Mint Never Hinged (MNH)", "{B0834B28-49B6-4C07-A12B-F28BF4352E8C}"},
    {"Lightly Hinged (LH)", "{88652C11-1E73-43B1-BD64-3DC6E5942ED6}"},
    {"Heavily Hinged (HH)", "{580579D7-F439-4E3B-AD82-C4A793ABB6E8}"},
    {"Hinge Remaining (HR)", "{2CEC3F89-6ED6-424C-8163-CB2E39CE85E8}"},
    {"Original Gum (OG)", "{5D03AEC5-A21E-4A40-B599-2514379200EA}"},
    {"No Gum (NG)", "{F7BA00A4-4A6C-4840-BDB4-D7F3ED8132E7}"},
    {"Regummed (RG)", "{8986EB08-8DEC-48DD-AA3A-4EC973ED211C}"},
}};

// The system statuses by SYS_INDEX 0 (their group) to 4 (Sell).
inline constexpr std::array<const char *, 5> SystemStatusGuids{{
    "{A90658EE-C568-405F-AEEC-A26F04C18B2F}",
    "{61E4EEA1-64E1-4018-A285-DD1D645E8FB7}",
    "{B247A6C2-F4BD-449C-86BA-3BC764FF512B}",
    "{F6DFCF6F-EAB3-4CC4-8292-0C58B65DE105}",
    "{DF063F02-F2A5-4519-81CA-32813DB1C2E3}",
}};

inline constexpr NamedRow CustomTagsGroup{"Custom Tags", "{DB1014A6-F749-4F3D-ADBA-B5B31BF28CF7}"};
inline constexpr NamedRow ForReplaceStatus{"For replace", "{27DE172F-6A4B-436B-9E42-7D532D905F51}"};

// Quantity kinds: the one without condition, then those of the named conditions.
inline constexpr const char *QuantityWithoutConditionGuid = "{7E2441FC-78C3-4826-A00A-963849DACA11}";
inline constexpr std::array<NamedRow, 3> ConditionQuantities{{
    {"Mint", "{87126FFE-3CC8-49BB-B2E4-0D0F262B72C9}"},
    {"Very Fine (VF)", "{247F7FD7-6407-4485-B9E2-C4E040D2AED9}"},
    {"Average (AVG)", "{660008B5-68CF-42CF-9174-8D494433D890}"},
}};

}
