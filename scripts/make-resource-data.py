#!/usr/bin/env python3
"""Rebuilds resources/Resource/DatabaseInfo.dat and resources/Resource/SampleData.dat.

DatabaseInfo.dat: the built-in countries (from Debian's iso-codes and its translations) and stamp
topics (translations written for this project), one 6-bit encoded line per row.
SampleData.dat: a dozen classic stamps with small pictures drawn here with ImageMagick.

Built-in items carry numbers from a private range, because the online catalogue's own numbers are
not known here: countries 2100000000 + their ISO 3166-1 numeric code, topics 2100100000 + their
position in TOPICS. The catalogue numbers its items upwards from 1 and stays far below this range.

Needs: iso-codes, imagemagick, fonts-dejavu-core.  Run: python3 scripts/make-resource-data.py
"""

import base64
import gettext
import json
import os
import subprocess
import tempfile
import uuid

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "Resource")
ISO_JSON = "/usr/share/iso-codes/json/iso_3166-1.json"
LOCALE_DIR = "/usr/share/locale"

ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"

COUNTRY_BASE = 2100000000
TOPIC_BASE = 2100100000

# Catalogue data language codes and the locale folder holding their translations.
LANGUAGES = [("sl", "sl"), ("es", "es"), ("pt", "pt"), ("fr", "fr"), ("it", "it"), ("pl", "pl"),
             ("de", "de"), ("ar", "ar"), ("zt", "zh_TW"), ("nl", "nl"), ("ru", "ru"), ("bg", "bg")]
LANGUAGE_CODES = [code for code, _ in LANGUAGES]

# English name, then the names in the order of LANGUAGES.
TOPICS = [
    ("Animals", "Živali", "Animales", "Animais", "Animaux", "Animali", "Zwierzęta", "Tiere",
     "حيوانات", "動物", "Dieren", "Животные", "Животни"),
    ("Birds", "Ptice", "Aves", "Aves", "Oiseaux", "Uccelli", "Ptaki", "Vögel",
     "طيور", "鳥類", "Vogels", "Птицы", "Птици"),
    ("Butterflies", "Metulji", "Mariposas", "Borboletas", "Papillons", "Farfalle", "Motyle", "Schmetterlinge",
     "فراشات", "蝴蝶", "Vlinders", "Бабочки", "Пеперуди"),
    ("Insects", "Žuželke", "Insectos", "Insetos", "Insectes", "Insetti", "Owady", "Insekten",
     "حشرات", "昆蟲", "Insecten", "Насекомые", "Насекоми"),
    ("Fish", "Ribe", "Peces", "Peixes", "Poissons", "Pesci", "Ryby", "Fische",
     "أسماك", "魚類", "Vissen", "Рыбы", "Риби"),
    ("Dogs", "Psi", "Perros", "Cães", "Chiens", "Cani", "Psy", "Hunde",
     "كلاب", "狗", "Honden", "Собаки", "Кучета"),
    ("Cats", "Mačke", "Gatos", "Gatos", "Chats", "Gatti", "Koty", "Katzen",
     "قطط", "貓", "Katten", "Кошки", "Котки"),
    ("Horses", "Konji", "Caballos", "Cavalos", "Chevaux", "Cavalli", "Konie", "Pferde",
     "خيول", "馬", "Paarden", "Лошади", "Коне"),
    ("Dinosaurs", "Dinozavri", "Dinosaurios", "Dinossauros", "Dinosaures", "Dinosauri", "Dinozaury", "Dinosaurier",
     "ديناصورات", "恐龍", "Dinosaurussen", "Динозавры", "Динозаври"),
    ("Flowers", "Cvetlice", "Flores", "Flores", "Fleurs", "Fiori", "Kwiaty", "Blumen",
     "زهور", "花卉", "Bloemen", "Цветы", "Цветя"),
    ("Trees", "Drevesa", "Árboles", "Árvores", "Arbres", "Alberi", "Drzewa", "Bäume",
     "أشجار", "樹木", "Bomen", "Деревья", "Дървета"),
    ("Mushrooms", "Gobe", "Setas", "Cogumelos", "Champignons", "Funghi", "Grzyby", "Pilze",
     "فطر", "蘑菇", "Paddenstoelen", "Грибы", "Гъби"),
    ("Fruits", "Sadje", "Frutas", "Frutas", "Fruits", "Frutta", "Owoce", "Obst",
     "فواكه", "水果", "Fruit", "Фрукты", "Плодове"),
    ("Ships", "Ladje", "Barcos", "Navios", "Bateaux", "Navi", "Statki", "Schiffe",
     "سفن", "船舶", "Schepen", "Корабли", "Кораби"),
    ("Railways", "Železnice", "Ferrocarriles", "Ferrovias", "Chemins de fer", "Ferrovie", "Koleje", "Eisenbahn",
     "سكك حديدية", "鐵路", "Spoorwegen", "Железные дороги", "Железници"),
    ("Aviation", "Letalstvo", "Aviación", "Aviação", "Aviation", "Aviazione", "Lotnictwo", "Luftfahrt",
     "طيران", "航空", "Luchtvaart", "Авиация", "Авиация"),
    ("Cars", "Avtomobili", "Automóviles", "Automóveis", "Automobiles", "Automobili", "Samochody", "Autos",
     "سيارات", "汽車", "Auto's", "Автомобили", "Автомобили"),
    ("Space", "Vesolje", "Espacio", "Espaço", "Espace", "Spazio", "Kosmos", "Raumfahrt",
     "فضاء", "太空", "Ruimtevaart", "Космос", "Космос"),
    ("Sport", "Šport", "Deportes", "Desporto", "Sport", "Sport", "Sport", "Sport",
     "رياضة", "體育", "Sport", "Спорт", "Спорт"),
    ("Football", "Nogomet", "Fútbol", "Futebol", "Football", "Calcio", "Piłka nożna", "Fußball",
     "كرة القدم", "足球", "Voetbal", "Футбол", "Футбол"),
    ("Olympic Games", "Olimpijske igre", "Juegos Olímpicos", "Jogos Olímpicos", "Jeux olympiques",
     "Giochi olimpici", "Igrzyska olimpijskie", "Olympische Spiele",
     "الألعاب الأولمبية", "奧林匹克運動會", "Olympische Spelen", "Олимпийские игры", "Олимпийски игри"),
    ("Paintings", "Slike", "Pinturas", "Pinturas", "Peintures", "Dipinti", "Malarstwo", "Gemälde",
     "لوحات", "繪畫", "Schilderijen", "Живопись", "Живопис"),
    ("Music", "Glasba", "Música", "Música", "Musique", "Musica", "Muzyka", "Musik",
     "موسيقى", "音樂", "Muziek", "Музыка", "Музика"),
    ("Architecture", "Arhitektura", "Arquitectura", "Arquitetura", "Architecture", "Architettura",
     "Architektura", "Architektur", "عمارة", "建築", "Architectuur", "Архитектура", "Архитектура"),
    ("Castles", "Gradovi", "Castillos", "Castelos", "Châteaux", "Castelli", "Zamki", "Burgen",
     "قلاع", "城堡", "Kastelen", "Замки", "Замъци"),
    ("Churches", "Cerkve", "Iglesias", "Igrejas", "Églises", "Chiese", "Kościoły", "Kirchen",
     "كنائس", "教堂", "Kerken", "Церкви", "Църкви"),
    ("Lighthouses", "Svetilniki", "Faros", "Faróis", "Phares", "Fari", "Latarnie morskie", "Leuchttürme",
     "منارات", "燈塔", "Vuurtorens", "Маяки", "Фарове"),
    ("Bridges", "Mostovi", "Puentes", "Pontes", "Ponts", "Ponti", "Mosty", "Brücken",
     "جسور", "橋樑", "Bruggen", "Мосты", "Мостове"),
    ("Maps", "Zemljevidi", "Mapas", "Mapas", "Cartes", "Mappe", "Mapy", "Landkarten",
     "خرائط", "地圖", "Kaarten", "Карты", "Карти"),
    ("Famous People", "Znane osebnosti", "Personajes famosos", "Personalidades", "Personnalités",
     "Personaggi famosi", "Znane osoby", "Berühmte Persönlichkeiten",
     "مشاهير", "名人", "Beroemde personen", "Знаменитые люди", "Известни личности"),
    ("Royalty", "Monarhi", "Realeza", "Realeza", "Royauté", "Reali", "Rodziny królewskie", "Königshäuser",
     "ملوك", "皇室", "Koningshuizen", "Монархи", "Монарси"),
    ("Christmas", "Božič", "Navidad", "Natal", "Noël", "Natale", "Boże Narodzenie", "Weihnachten",
     "عيد الميلاد", "聖誕節", "Kerstmis", "Рождество", "Коледа"),
    ("Europa (CEPT)",) + ("Europa (CEPT)",) * 12,
    ("Scouting", "Skavti", "Escultismo", "Escutismo", "Scoutisme", "Scautismo", "Harcerstwo", "Pfadfinder",
     "الكشافة", "童軍", "Scouting", "Скаутинг", "Скаутство"),
    ("Red Cross", "Rdeči križ", "Cruz Roja", "Cruz Vermelha", "Croix-Rouge", "Croce Rossa", "Czerwony Krzyż",
     "Rotes Kreuz", "الصليب الأحمر", "紅十字會", "Rode Kruis", "Красный Крест", "Червен кръст"),
    ("Flags", "Zastave", "Banderas", "Bandeiras", "Drapeaux", "Bandiere", "Flagi", "Flaggen",
     "أعلام", "旗幟", "Vlaggen", "Флаги", "Знамена"),
    ("Coats of Arms", "Grbi", "Escudos", "Brasões", "Armoiries", "Stemmi", "Herby", "Wappen",
     "شعارات النبالة", "紋章", "Wapens", "Гербы", "Гербове"),
    ("Costumes", "Noše", "Trajes típicos", "Trajes típicos", "Costumes", "Costumi", "Stroje ludowe", "Trachten",
     "أزياء تقليدية", "服飾", "Klederdrachten", "Костюмы", "Носии"),
    ("Minerals", "Minerali", "Minerales", "Minerais", "Minéraux", "Minerali", "Minerały", "Minerale",
     "معادن", "礦物", "Mineralen", "Минералы", "Минерали"),
    ("Stamps on Stamps", "Znamke na znamkah", "Sellos sobre sellos", "Selos em selos", "Timbres sur timbres",
     "Francobolli su francobolli", "Znaczki na znaczkach", "Briefmarken auf Briefmarken",
     "طوابع على طوابع", "郵票上的郵票", "Postzegels op postzegels", "Марки на марках", "Марки върху марки"),
]


def topic_number(english):
    for position, topic in enumerate(TOPICS, start=1):
        if topic[0] == english:
            return TOPIC_BASE + position
    raise KeyError(english)


def country_number(alpha_2):
    for entry in iso_countries():
        if entry["alpha_2"] == alpha_2:
            return COUNTRY_BASE + int(entry["numeric"])
    raise KeyError(alpha_2)


def iso_countries():
    with open(ISO_JSON, encoding="utf-8") as handle:
        return json.load(handle)["3166-1"]


def escaped(text):
    """ASCII text with every other character as a \\uXXXX escape (the file holds 8-bit units only)."""
    out = []
    for char in text:
        code = ord(char)
        if code > 0xFFFF:
            raise ValueError("character outside the basic plane: %r" % text)
        out.append(char if 32 <= code < 127 and char != "\\" else "\\u%04x" % code)
    return "".join(out)


def six_bit(text):
    data = text.encode("latin-1")
    out, buffer, count = [], 0, 0
    for byte in data:
        buffer = (buffer << 8) | byte
        count += 8
        while count >= 6:
            count -= 6
            out.append(ALPHABET[(buffer >> count) & 63])
            buffer &= (1 << count) - 1
    if count:
        out.append(ALPHABET[(buffer << (6 - count)) & 63])
    return "".join(out)


def field(text):
    if "|" in text:
        raise ValueError("field separator inside a value: %r" % text)
    return escaped(text)


def country_rows():
    translations = {}
    for code, folder in LANGUAGES:
        path = os.path.join(LOCALE_DIR, folder, "LC_MESSAGES", "iso_3166-1.mo")
        with open(path, "rb") as handle:
            translations[code] = gettext.GNUTranslations(handle)
    rows = []
    for entry in iso_countries():
        number = COUNTRY_BASE + int(entry["numeric"])
        english = entry.get("common_name", entry["name"])
        names = {}
        for code in LANGUAGE_CODES:
            catalogue = translations[code]
            translated = catalogue.gettext(english)
            if translated == english and "common_name" in entry:
                translated = catalogue.gettext(entry["name"])
            names[code] = translated
        rows.append((number, english, names))
    return rows


def write_database_info():
    lines = ["COUNTRY"]
    countries = country_rows()
    for number, english, _ in countries:
        lines.append("%d|%s" % (number, field(english)))
    lines.append("KEYWORDS")
    for position, topic in enumerate(TOPICS, start=1):
        lines.append("%d|%s" % (TOPIC_BASE + position, field(topic[0])))
    lines.append("COUNTRY_LANGUAGE")
    for number, _, names in countries:
        for code in LANGUAGE_CODES:
            lines.append("%s|%d|%s" % (code, number, field(names[code])))
    lines.append("KEYWORDS_LANGUAGE")
    for position, topic in enumerate(TOPICS, start=1):
        for code, name in zip(LANGUAGE_CODES, topic[1:]):
            lines.append("%s|%d|%s" % (code, TOPIC_BASE + position, field(name)))
    with open(os.path.join(OUT, "DatabaseInfo.dat"), "w", encoding="ascii", newline="\n") as handle:
        for line in lines:
            handle.write(six_bit(line) + "\n")
    return len(countries)


# Classic stamps: public facts only; unknown values stay empty.
STAMPS = [
    dict(name="Penny Black", country="GB", series="Queen Victoria", denomination="1d", color="Black",
         michel="1", sg="2", scott="1", yvert="1", year="1840", date="1840-05-01", issued_by="General Post Office",
         printing_by="Perkins, Bacon & Petch", perforation="Imperforate", printing_type="Recess",
         topics=["Royalty", "Famous People"], statuses="2", paper="#1b1b1b", ink="#d8d0c0"),
    dict(name="Two Penny Blue", country="GB", series="Queen Victoria", denomination="2d", color="Blue",
         michel="2", scott="2", yvert="2", year="1840", date="1840-05-08", issued_by="General Post Office",
         printing_by="Perkins, Bacon & Petch", perforation="Imperforate", printing_type="Recess",
         topics=["Royalty"], statuses="3", paper="#1f3f8f", ink="#e0e8f0"),
    dict(name="Basel Dove", country="CH", series="Cantonal issues", denomination="2 1/2 Rappen",
         color="Black, crimson and blue", scott="3L1", year="1845", date="1845-07-01",
         perforation="Imperforate", printing_type="Embossed typography", topics=["Birds"], statuses="3",
         paper="#b0203a", ink="#f0f0f0"),
    dict(name="Bull's Eye 30 reis", country="BR", series="Bull's Eyes", denomination="30 reis", color="Black",
         scott="1", year="1843", date="1843-08-01", perforation="Imperforate", printing_type="Recess",
         topics=[], statuses="3", paper="#202020", ink="#f4f4f4"),
    dict(name="Post Office Mauritius One Penny", country="MU", series="Post Office", denomination="1d",
         color="Orange-red", scott="1", sg="1", year="1847", date="1847-09-21", perforation="Imperforate",
         printing_type="Recess", topics=["Royalty"], statuses="3", paper="#d4502a", ink="#fff4e0"),
    dict(name="British Guiana One Cent Magenta", country="GY", denomination="1c", color="Black on magenta",
         scott="13", sg="23", year="1856", perforation="Imperforate", printing_type="Typography",
         topics=["Ships"], statuses="3", paper="#a0206a", ink="#101010"),
    dict(name="Treskilling Yellow", country="SE", series="Coat of arms", denomination="3 skilling banco",
         color="Yellow (colour error)", year="1855", perforation="Perforated 14", printing_type="Typography",
         topics=["Coats of Arms"], statuses="3", paper="#e8c020", ink="#302000"),
    dict(name="Benjamin Franklin 5 cents", country="US", series="1847 issue", denomination="5c",
         color="Red-brown", scott="1", year="1847", date="1847-07-01", printing_by="Rawdon, Wright, Hatch & Edson",
         perforation="Imperforate", printing_type="Recess", topics=["Famous People"], statuses="2,5",
         paper="#8a3b20", ink="#f8ece0"),
    dict(name="Ceres 20 centimes", country="FR", series="Ceres", denomination="20c", color="Black",
         michel="3", scott="3", yvert="3", year="1849", date="1849-01-01", perforation="Imperforate",
         printing_type="Typography", topics=["Famous People"], statuses="2", paper="#262626", ink="#efe8d8"),
    dict(name="Black One Kreuzer", country="DE", series="Bavaria numeral", denomination="1 Kreuzer",
         color="Black", michel="1", scott="1", year="1849", date="1849-11-01", perforation="Imperforate",
         printing_type="Typography", topics=[], statuses="2,4", paper="#2a2a2a", ink="#e8e8e8"),
    dict(name="Dragon 48 mon", country="JP", series="Dragons", denomination="48 mon", color="Brown",
         scott="1", year="1871", date="1871-04-20", perforation="Imperforate", printing_type="Recess",
         topics=["Animals"], statuses="3", paper="#6b4424", ink="#f6ead8"),
    dict(name="Three-Penny Beaver", country="CA", series="Pence issue", denomination="3d", color="Red",
         scott="1", sg="1", year="1851", date="1851-04-23", printing_by="Rawdon, Wright, Hatch & Edson",
         perforation="Imperforate", printing_type="Recess", topics=["Animals", "Architecture"], statuses="2,7",
         paper="#b8302a", ink="#fbeee6"),
    dict(name="Inverted Jenny", country="US", series="Airmail", denomination="24c",
         color="Carmine rose and blue", scott="C3a", year="1918", date="1918-05-13",
         issued_by="United States Post Office Department", printing_by="Bureau of Engraving and Printing",
         perforation="11", printing_type="Recess", topics=["Aviation"], statuses="3",
         paper="#c23a5a", ink="#1a3a9a"),
]


PICTURE_FONT = "DejaVu-Sans-Bold"
# Room for the denomination inside the inner frame (12..83 wide), with a margin.
LABEL_WIDTH = 66


def text_width(text, pointsize):
    result = subprocess.run(
        ["convert", "-font", PICTURE_FONT, "-pointsize", str(pointsize), "label:" + text, "-format", "%w", "info:"],
        check=True, capture_output=True, text=True)
    return int(result.stdout)


def wrapped(text, pointsize):
    lines = []
    for word in text.split():
        joined = lines[-1] + " " + word if lines else word
        if lines and text_width(joined, pointsize) <= LABEL_WIDTH:
            lines[-1] = joined
        else:
            lines.append(word)
    return lines if all(text_width(line, pointsize) <= LABEL_WIDTH for line in lines) else None


def fitted_label(text):
    """The point size and lines of the denomination inside the frame: one line at 14 to 10 points,
    else two lines at 12 down to 7 points."""
    for line_count, sizes in ((1, range(14, 9, -1)), (2, range(12, 6, -1))):
        for pointsize in sizes:
            lines = wrapped(text, pointsize)
            if lines and len(lines) <= line_count:
                return pointsize, lines
    raise ValueError("denomination too long for the picture: %r" % text)


def picture(stamp, folder, index):
    path = os.path.join(folder, "stamp%02d.jpg" % index)
    pointsize, lines = fitted_label(stamp["denomination"])
    # Two lines sit higher so that the lower one stays clear of the frame.
    offset = "+0+30" if len(lines) == 1 else "+0+24"
    subprocess.run(
        ["convert", "-size", "96x120", "xc:white",
         "-fill", stamp["paper"], "-draw", "rectangle 6,6 89,113",
         "-fill", "none", "-stroke", stamp["ink"], "-strokewidth", "2", "-draw", "rectangle 12,12 83,107",
         "-stroke", "none", "-fill", stamp["ink"], "-font", PICTURE_FONT, "-pointsize", str(pointsize),
         "-gravity", "center", "-annotate", offset, "\n".join(lines),
         "-pointsize", "9", "-annotate", "+0-30", stamp["year"],
         "-quality", "80", "-strip", path],
        check=True)
    with open(path, "rb") as handle:
        return base64.b64encode(handle.read()).decode("ascii")


def write_sample_data():
    namespace = uuid.UUID("6f1f2f6e-5a43-4c0e-9f39-0c6b7a3f5d21")
    with tempfile.TemporaryDirectory() as folder, \
            open(os.path.join(OUT, "SampleData.dat"), "w", encoding="utf-8", newline="\n") as handle:
        for index, stamp in enumerate(STAMPS, start=1):
            values = [""] * 33
            values[0] = stamp["name"]
            values[1] = stamp["name"]
            values[2] = str(country_number(stamp["country"]))
            values[3] = stamp.get("series", "")
            values[4] = stamp.get("series", "")
            values[5] = stamp["denomination"]
            values[7] = stamp["color"]
            values[8] = "Stamp"
            values[10] = stamp.get("michel", "")
            values[11] = stamp.get("sg", "")
            values[12] = stamp.get("scott", "")
            values[13] = stamp.get("yvert", "")
            values[16] = stamp["year"]
            values[17] = stamp.get("date", "")
            values[20] = stamp.get("issued_by", "")
            values[21] = stamp.get("printing_by", "")
            values[22] = stamp.get("perforation", "")
            values[24] = "Rectangle"
            values[25] = "Paper"
            values[26] = stamp.get("printing_type", "")
            values[28] = "{%s}" % str(uuid.uuid5(namespace, stamp["name"])).upper()
            values[29] = ",".join(str(topic_number(topic)) for topic in stamp["topics"])
            values[30] = stamp["statuses"]
            values[32] = picture(stamp, folder, index)
            for value in values:
                if ";" in value or value.startswith('"'):
                    raise ValueError("value the reader cannot take: %r" % value)
                handle.write(value + ";\n")
            handle.write("-----\n")
    return len(STAMPS)


def main():
    os.makedirs(OUT, exist_ok=True)
    countries = write_database_info()
    stamps = write_sample_data()
    print("DatabaseInfo.dat: %d countries, %d topics, %d languages" % (countries, len(TOPICS), len(LANGUAGES)))
    print("SampleData.dat: %d records" % stamps)


if __name__ == "__main__":
    main()
