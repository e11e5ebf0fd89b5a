#include "store/Schema.h"
#include "store/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velda;

namespace {

// The documented tables, column by column: name, type (T text with its size,
// I 16-bit, L 32-bit, B byte, F double, D date/time), "!" when an empty text is
// refused, "=" and the default. Then the primary key.
struct Documented {
    // Table name as the engine knows it.
    const char* table;
    // Comma-separated column specs in declaration order, in the notation described above.
    const char* columns;
    // Key columns in key order, compared without case. An empty string means the table must have
    // no primary key.
    const char* key;
};
// Shown by its name in the test log, not as raw bytes.
void PrintTo(const Documented& c, std::ostream* os)
{
    *os << c.table;
}

// Listed in the same order that applicationSchema must create the tables.
const Documented kTables[] = {
    {"DatosCorralones",
     "Cuit T11!,Actividad T1!,Dj_TipoDJ I=0,Dj_NroRectif L=0,Dj_Secuencia L=0,Dj_Anio L=0,Dj_Periodo I=0,Com_Codigo L=0,"
     "Com_ApellidoNombre T50,Com_TipoDocume L=0,Com_CUIT T13,Com_FechaEmision D,Com_NroSucursal F=0,Com_NroEmision T13,"
     "Com_NroRemito T13,Com_Importe F=0",
     "Cuit,Actividad,Dj_TipoDJ,Dj_NroRectif,Dj_Secuencia,Dj_Anio,Dj_Periodo,Com_Codigo"},
    {"DatosEmpConstructoras",
     "Cuit T11!,Actividad T1!,Dj_TipoDJ I=0,Dj_NroRectif L=0,Dj_Secuencia L=0,Dj_Anio L=0,Dj_Periodo I=0,Com_Codigo L=0,"
     "Com_ApellidoNombre T50,Com_TipoDocume L=0,Com_CUIT T13,Com_FechaInicio D,Com_FechaFin D,Com_PorcEjecucion L=0,"
     "Com_SupCub L=0,Com_SupSemiCub L=0,Com_RegimenPH L=0,Com_ExpedienteMun T12",
     "Cuit,Actividad,Dj_TipoDJ,Dj_NroRectif,Dj_Secuencia,Dj_Anio,Dj_Periodo,Com_Codigo"},
    {"Domicilio",
     "Cuit T11!,Actividad T1!,Dj_TipoDJ I=0,Dj_NroRectif L=0,Dj_Secuencia L=0,Dj_Anio L=0,Dj_Periodo I=0,Com_Codigo L=0,"
     "Djd_TipoDomicilio I=0,t_Calle T40,n_Numero L=0,b_Sin_Numero L=0,n_Ruta L=0,t_Km T6='',t_Torre T3='',t_Piso T3='',"
     "t_Depto T4='',t_Manzana T3='',n_Localidad T40='',n_Partido L=0,n_CPostal L=0,n_Provincia I=0,n_TelPref T5='',"
     "n_TelNro F=0,n_FaxPref T5='',n_FaxNro F=0,t_Email T40='',t_Observacion T25='',n_NroPdo T3='',n_NroPda T6='',"
     "n_DigitoV I=0,Djd_FechaImportacion D",
     "cuit,Actividad,Dj_TipoDj,Dj_NroRectif,Dj_Secuencia,Dj_Anio,Dj_Periodo,Com_Codigo,Djd_TipoDomicilio"},
    {"DatosFirmante", "cuit T11!,Fir_ApelliyNombre T30!,Fir_Caracter L=0,Fir_TipoDocume L=0,Fir_NroDocume T13!,Fir_Email T50", "cuit"},
    {"DatosFormales", "Cuit T11!,Actividad T1!", ""},
    {"ddjj",
     "Cuit T11!,Actividad T1!,Dj_TipoDJ I=0,Dj_NroRectif L=0,Dj_Secuencia L=0,Dj_Anio L=0,Dj_Periodo I=0,"
     "Dj_FechaGenerada D,Dj_FechaVencimiento D,Dj_Generada T2!,Dj_Hora D,Dj_Modificada D",
     "Cuit,Actividad,Dj_TipoDJ,Dj_NroRectif,Dj_Secuencia,Dj_Anio,Dj_Periodo"},
    {"liqMulta",
     "cuit T13!,Actividad T1!,DJ_Anio I=0,DJ_Periodo I=0,DJ_TipoDJ L=0,DJ_NroRectif L=0,Tipo L=0,Secuencia B=0,nroRes L=0,"
     "caract L=0,tipoExp L=0,nroExp L=0,añoExp I=0,alcance L=0,doble T50!,importe F=0,fechaPago D,FechaProceso D",
     "cuit,Actividad,DJ_Anio,DJ_Periodo,DJ_TipoDJ,DJ_NroRectif,Tipo"},
    {"Tmp_DatosCorralones",
     "Com_ApellidoNombre T50,Com_TipoDocume L=0,Com_CUIT T13,Com_FechaEmision D,Com_NroSucursal F=0,Com_NroEmision T13,"
     "Com_NroRemito T13,Com_Importe F=0,t_Calle T40,n_Numero L=0,b_Sin_Numero L=0,n_Ruta L=0,t_Km T6='',t_Torre T3='',"
     "t_Piso T3='',t_Depto T4='',t_Manzana T3='',n_Localidad T40='',n_Provincia I=0,n_CPostal L=0,n_TelPref T5='',"
     "n_TelNro F=0,n_FaxPref T5='',n_FaxNro F=0,t_Email T40='',t_Observacion T25='',n_NroPdo_NroPda T10='',n_Partido L=0",
     ""},
    {"Tmp_DatosEmpConstructoras",
     "Com_ApellidoNombre T50,Com_TipoDocume L=0,Com_CUIT T13,Com_FechaInicio D,Com_FechaFin D,Com_PorcEjecucion L=0,"
     "Com_SupCub L=0,Com_SupSemiCub L=0,Com_RegimenPH L=0,Com_ExpedienteMun T12,t_Calle T40,n_Numero L=0,b_Sin_Numero L=0,"
     "n_Ruta L=0,t_Km T6='',t_Torre T3='',t_Piso T3='',t_Depto T4='',t_Manzana T3='',n_Localidad T40='',n_Provincia I=0,"
     "n_CPostal L=0,n_TelPref T5='',n_TelNro F=0,n_FaxPref T5='',n_FaxNro F=0,t_Email T40='',t_Observacion T25='',"
     "n_NroPdo_NroPda T10='',n_Partido L=0",
     ""},
};

struct Col {
    QString name;
    QChar type;
    int size = 0;
    bool refusesEmpty = false;
    // Kept exactly as written after '=', so "=''" expects the two-character text '' and "=0"
    // expects 0.
    QString defaultValue; // as the engine reports it; empty = Null
};

// Example: "t_Km T6=''" gives name t_Km, default '' and rest "T6", so type T and size 6. "Cuit
// T11!" gives rest "T11!", which refuses empty text, then type T and size 11.
std::vector<Col> parse(const char* spec)
{
    std::vector<Col> cols;
    for (const QString& item : QString::fromUtf8(spec).split(u',')) {
        Col c;
        const auto space = item.indexOf(u' ');
        c.name = item.left(space);
        QString rest = item.mid(space + 1);
        const auto eq = rest.indexOf(u'=');
        // The default is cut off first, so the '!' test and the type letter see only the type
        // part.
        if (eq >= 0) {
            c.defaultValue = rest.mid(eq + 1);
            rest = rest.left(eq);
        }
        c.refusesEmpty = rest.endsWith(u'!');
        rest.remove(u'!');
        c.type = rest[0];
        // For letters with no size, such as D, the empty remainder makes size 0.
        c.size = rest.mid(1).toInt();
        cols.push_back(c);
    }
    return cols;
}

// Any letter other than T, I, L, B and F falls to DATETIME, which is what D expects.
QString declaredType(QChar t)
{
    switch (t.unicode()) {
    case 'T':
        return "TEXT";
    case 'I':
        return "SMALLINT";
    case 'L':
        return "INTEGER";
    case 'B':
        return "TINYINT";
    case 'F':
        return "DOUBLE";
    default:
        return "DATETIME";
    }
}

QVariant sampleValue(const Col& c, int serial)
{
    switch (c.type.unicode()) {
    case 'T':
        // A single digit for any text of size 1 or more, for example "2" for serial 12. The length
        // stays within every documented size.
        return QString::number(serial % 10).repeated(std::min(c.size, 1));
    case 'D':
        return QDate(2006, 1, 1);
    case 'F':
        return 1.5;
    default:
        // Integer columns get serial mod 100, small enough for the TINYINT column.
        return serial % 100;
    }
}

class SchemaTest : public ::testing::TestWithParam<Documented> {
protected:
    void SetUp() override
    {
        // Created without a password, so the schema is tested on a plain file.
        db.open(dir.filePath("VELDA.db"), OpenOptions{.exclusive = false, .readOnly = false, .create = true, .password = {}});
        buildSchema(db);
    }
    QTemporaryDir dir;
    Database db;
};

TEST_P(SchemaTest, MatchesTheDocumentedTable)
{
    const Documented& doc = GetParam();
    const std::vector<Col> expected = parse(doc.columns);
    // Ordered by cid so that row i matches the i-th documented column.
    const Rows info =
        db.query("SELECT name, type, dflt_value, pk, \"notnull\" FROM pragma_table_info(?) ORDER BY cid", {QString(doc.table)});
    // Stops here on a count mismatch, since the loop below indexes info by the expected columns.
    ASSERT_EQ(info.size(), expected.size()) << doc.table;
    QStringList key;
    std::map<int, QString> keyByPosition;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Row& r = info[i];
        EXPECT_EQ(r.text(u"name").toStdString(), expected[i].name.toStdString()) << doc.table;
        EXPECT_EQ(r.text(u"type"), declaredType(expected[i].type)) << doc.table << "." << expected[i].name.toStdString();
        EXPECT_EQ(r.text(u"dflt_value"), expected[i].defaultValue) << doc.table << "." << expected[i].name.toStdString();
        if (r.integer(u"pk") > 0) {
            // pk holds the column's 1-based position in the key, and the map orders the key by it.
            keyByPosition[int(r.integer(u"pk"))] = r.text(u"name");
            EXPECT_EQ(r.integer(u"notnull"), 1) << "key columns refuse Null";
        }
    }
    for (const auto& [pos, name] : keyByPosition)
        key << name;
    // Lowercased on both sides because the documented key spelling differs in case from the column
    // names, as in cuit against Cuit.
    EXPECT_EQ(key.join(u',').toLower().toStdString(), QString(doc.key).toLower().toStdString());

    // Empty-text and size rules, tried on a full row of valid values.
    QVariantList values;
    QStringList names;
    for (size_t i = 0; i < expected.size(); ++i) {
        names << u'"' + expected[i].name + u'"';
        values << sampleValue(expected[i], int(i));
    }
    const QString insert =
        QString("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(doc.table, names.join(u','), QStringList(names.size(), "?").join(u','));
    {
        Transaction tx(db);
        // First proves the sample row is valid as a whole, so any later failure comes from the one
        // changed column.
        EXPECT_NO_THROW(db.execute(insert, values)) << doc.table;
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        if (expected[i].type != u'T')
            continue;
        const std::string where = std::string(doc.table) + "." + expected[i].name.toStdString();
        Transaction tx(db);
        QVariantList tooLong = values;
        // One character over the size must be refused.
        tooLong[int(i)] = QString(expected[i].size + 1, u'x');
        EXPECT_THROW(db.execute(insert, tooLong), Error) << where << " accepts a text longer than its size";
        QVariantList full = values;
        full[int(i)] = QString(expected[i].size, u'x');
        EXPECT_NO_THROW(db.execute(insert, full)) << where;
        // Clears the row just accepted, so the next insert with the same key values does not
        // collide.
        db.execute(QString("DELETE FROM \"%1\"").arg(doc.table));
        QVariantList empty = values;
        empty[int(i)] = QString("");
        if (expected[i].refusesEmpty) {
            try {
                db.execute(insert, empty);
                ADD_FAILURE() << where << " accepts an empty text";
            } catch (const Error& e) {
                // Empty text in a '!' column must fail with the ZeroLength kind specifically, not
                // just any error.
                EXPECT_EQ(e.kind(), err::ZeroLength) << where;
            }
        } else {
            EXPECT_NO_THROW(db.execute(insert, empty)) << where;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, SchemaTest, ::testing::ValuesIn(kTables), [](const auto& info) { return std::string(info.param.table); });

TEST(SchemaOrder, TablesAreCreatedInTheDocumentedOrder)
{
    QStringList names;
    for (const TableDef& t : applicationSchema())
        names << t.name;
    // The expected order matches kTables.
    EXPECT_EQ(names.join(u',').toStdString(), "DatosCorralones,DatosEmpConstructoras,Domicilio,DatosFirmante,DatosFormales,ddjj,"
                                              "liqMulta,Tmp_DatosCorralones,Tmp_DatosEmpConstructoras");
}

TEST(SchemaKeys, TextKeysCompareWithoutCase)
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("v.db"), OpenOptions{.exclusive = false, .readOnly = false, .create = true, .password = {}});
    buildSchema(db);
    db.execute("INSERT INTO ddjj (Cuit, Actividad, Dj_Generada) VALUES ('1', 'c', 'No')");
    // The second row differs only by the case of Actividad, so it must collide with the first on
    // the key.
    EXPECT_THROW(db.execute("INSERT INTO ddjj (Cuit, Actividad, Dj_Generada) VALUES ('1', 'C', 'No')"), Error);
    // A non-key text column matches without case too: 'No' is found by 'NO'.
    EXPECT_TRUE(db.exists("SELECT 1 FROM ddjj WHERE Dj_Generada = 'NO'"));
}

} // namespace

namespace {

// A file an earlier version made lacks the newer columns: they are added, Null,
// with the rows kept; a file that has them is left alone.
TEST(SchemaUpgrade, AnOlderFileGetsTheColumnsItLacks)
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath("v.db"), OpenOptions{.exclusive = false, .readOnly = false, .create = true, .password = {}});
    buildSchema(db);
    db.execute("DROP TABLE ddjj");
    // Recreates ddjj as an older file had it, without Dj_Modificada, then adds one row that must
    // survive the upgrade.
    db.execute("CREATE TABLE ddjj (Cuit TEXT NOT NULL, Actividad TEXT NOT NULL, Dj_TipoDJ SMALLINT NOT NULL DEFAULT 0, "
               "Dj_NroRectif INTEGER NOT NULL DEFAULT 0, Dj_Secuencia INTEGER NOT NULL DEFAULT 0, Dj_Anio INTEGER NOT NULL DEFAULT 0, "
               "Dj_Periodo SMALLINT NOT NULL DEFAULT 0, Dj_FechaGenerada DATETIME, Dj_FechaVencimiento DATETIME, Dj_Generada TEXT, "
               "Dj_Hora DATETIME)");
    db.execute("INSERT INTO ddjj (Cuit, Actividad, Dj_Anio, Dj_Generada) VALUES ('30712345671', 'C', 2006, 'Si')");
    completoColumnas(db);
    EXPECT_TRUE(db.columns("ddjj").contains("Dj_Modificada"));
    // The new column is added as Null on the existing row, and that row's other data stays.
    EXPECT_EQ(db.scalar("SELECT Dj_Generada FROM ddjj WHERE Dj_Modificada IS NULL").toString(), "Si");
    const QStringList antes = db.columns("ddjj");
    // A second run on a file that already has every column changes nothing.
    completoColumnas(db);
    EXPECT_EQ(db.columns("ddjj"), antes);
}

} // namespace
