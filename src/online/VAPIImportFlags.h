#pragma once

#include <QString>

// Which fields of a chosen search result are copied into its new record;
// every flag is set until the field-choice dialog clears it by its code.
struct TVAPIImportFlags {
    bool FbName = true;            // 01
    bool FbCountry = true;         // 02
    bool FbSeries = true;          // 03
    bool FbMichelNo = true;        // 04
    bool FbStanleyNo = true;       // 05
    bool FbIssuedYear = true;      // 06
    bool FbIssuedDate = true;      // 07
    bool FbIssuedBy = true;        // 08
    bool FbExpiryYear = true;      // 09
    bool FbExpiryDate = true;      // 10
    bool FbFormat = true;          // 11
    bool FbEmission = true;        // 12
    bool FbPerforation = true;     // 13
    bool FbPrintingType = true;    // 14
    bool FbSize = true;            // 16
    bool FbColor = true;           // 17
    bool FbDenomination = true;    // 18
    bool FbPrintRun = true;        // 19
    bool FbKeywords = true;        // 21
    bool FbDescription = true;     // 22
    bool FbImageAdditional = true; // 24
    bool FbSubformat = true;       // 25
    bool FbScottNo = true;         // 26
    bool FbYvertEtTellier = true;  // 27
    bool FbAFANo = true;           // 28
    bool FbWADPNo = true;          // 29

    // The flag of a two-digit field code; nullptr for a code without one.
    bool *ByCode(const QString &code);
};
