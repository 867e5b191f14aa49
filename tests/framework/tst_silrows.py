#!/usr/bin/env python3
"""The translation check names every fault of a language's rows."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts/sil-rows.py"

FORM_TEXTS = """<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context><name>TfrmSample</name>
<message><source>Copy %s of %d</source><translation type="unfinished"></translation></message>
<message><source>Deleted %s</source><translation type="unfinished"></translation></message>
<message><source>Page %1 of %2</source><translation type="unfinished"></translation></message>
<message><source>&amp;Save</source><translation type="unfinished"></translation></message>
<message><source>Tom &amp;&amp; Jerry</source><translation type="unfinished"></translation></message>
<message><source>Form: </source><translation type="unfinished"></translation></message>
<message><source>OK</source><translation type="unfinished"></translation></message>
<message><source>Untranslated</source><translation type="unfinished"></translation></message>
<message><source>Gone</source><translation type="vanished"></translation></message>
</context>
</TS>
"""

GOOD_ROWS = """[5 French]
TfrmSample|Copy %s of %d=Copie %s de %d
TfrmSample|Deleted %s=%s supprimé
TfrmSample|Page %1 of %2=Page %2 sur %1
TfrmSample|&Save=&Enregistrer
TfrmSample|Tom && Jerry=Tom && Jerry
TfrmSample|Form: =Formulaire : 
TfrmSample|OK=OK
TfrmSample|Untranslated=Non traduit
[12 Chinese]
TfrmSample|&Save=儲存(&S)
"""

FAULTY_ROWS = """[13 Dutch]
TfrmSample|Copy %s of %d=Kopie %d van %s
TfrmSample|Deleted %s=Verwijderd
TfrmSample|Page %1 of %2=Pagina %1
TfrmSample|&Save=Opslaan
TfrmSample|Tom && Jerry=Tom & Jerry
TfrmSample|Form: =Formulier:
TfrmSample|OK=OK\\q
TfrmSample|Gone=Weg
IDS_RES_1=Oud
"""


class SilCheck(unittest.TestCase):
    def run_check(self, rows, *languages):
        with tempfile.TemporaryDirectory() as folder:
            ts_path = pathlib.Path(folder) / "forms.ts"
            sil_path = pathlib.Path(folder) / "sample.sil"
            ts_path.write_text(FORM_TEXTS, encoding="utf-8")
            sil_path.write_text(rows, encoding="utf-8")
            result = subprocess.run([sys.executable, str(SCRIPT), "--check", *map(str, languages),
                                     "--sil", str(sil_path), "--ts", str(ts_path)],
                                    capture_output=True, text=True, check=False)
        faults = {tuple(line.split("\t")) for line in result.stdout.splitlines()}
        # The message texts of the program are not part of these fixtures.
        return result.returncode, {fault for fault in faults
                                   if not (fault[1].startswith("IDS_RES_") and fault[2] == "missing")}

    def test_sound_rows_pass(self):
        code, faults = self.run_check(GOOD_ROWS, 5)
        self.assertEqual(faults, set())
        self.assertEqual(code, 1, "the program's message texts are missing from the fixture")

    def test_each_fault_is_named_with_language_and_key(self):
        _, faults = self.run_check(FAULTY_ROWS, 13)
        self.assertEqual(faults, {
            ("13", "TfrmSample|Copy %s of %d", "placeholders %s/%d differ from the English"),
            ("13", "TfrmSample|Deleted %s", "placeholders %s/%d differ from the English"),
            ("13", "TfrmSample|Page %1 of %2", "placeholders %1...%9 differ from the English"),
            ("13", "TfrmSample|&Save", "accelerator & lost or added"),
            ("13", "TfrmSample|Tom && Jerry", "&& not kept"),
            ("13", "TfrmSample|Form: ", "leading or trailing blanks differ from the English"),
            ("13", "TfrmSample|OK", "unknown escape \\q"),
            ("13", "TfrmSample|Gone", "the program has no such text"),
            ("13", "IDS_RES_1", "the program has no such text"),
            ("13", "TfrmSample|Untranslated", "missing"),
        })

    def test_chinese_accelerator_after_the_text_and_other_languages_apart(self):
        _, faults = self.run_check(GOOD_ROWS, 12)
        self.assertNotIn(("12", "TfrmSample|&Save", "accelerator & lost or added"), faults)
        self.assertIn(("12", "TfrmSample|OK", "missing"), faults)

    def test_listing_mode_prints_the_lacking_rows(self):
        with tempfile.TemporaryDirectory() as folder:
            ts_path = pathlib.Path(folder) / "forms.ts"
            sil_path = pathlib.Path(folder) / "sample.sil"
            ts_path.write_text(FORM_TEXTS, encoding="utf-8")
            sil_path.write_text(GOOD_ROWS.replace("TfrmSample|Untranslated=Non traduit\n", ""), encoding="utf-8")
            listed = subprocess.run([sys.executable, str(SCRIPT), "5", str(sil_path), "--ts", str(ts_path)],
                                    capture_output=True, text=True, check=True).stdout
        self.assertIn("# Untranslated\nTfrmSample|Untranslated=\n", listed)
        self.assertNotIn("TfrmSample|OK=", listed)


if __name__ == "__main__":
    unittest.main()
