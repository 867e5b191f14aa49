#pragma once

#include <array>

// Built-in rows that every collection file carries with the same identity, so
// that files which synchronise with each other agree on them. The condition
// lists are BuiltInConditions and BuiltInGumConditions of the framework types.
namespace BuiltInRows {

struct NamedRow {
    const char *name;
    const char *guid;
};

// The system statuses by SYS_INDEX: 0 their group, then Have, Wish, Trade, Sell.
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
