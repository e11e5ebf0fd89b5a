/*
 * Unit tests for the line reader and the helpers around it. A parameterized suite feeds one field
 * at a time through LectorLineas and compares the exact error text that linea builds. Other tests
 * check stored values, regional number parsing, the real layouts loaded by cargoDiseno, the
 * once-per-file CUIT rule, the line-length and delimiter-count gate in aceptoLinea, layout
 * position checks, and code page 1252 conversion both ways. Tests that span several leo calls
 * reuse one LectorLineas, because the reader remembers values from earlier lines.
 */
#include "Fixture.h"

#include "details/Detalle.h"
#include "import/Diseno.h"

namespace velda::test {
namespace {

using namespace importacion;

const QString kCrLf = QStringLiteral("\r\n");

// Builds the exact two-line block the reader emits for one failed check: first the record number
// and concept with the message, then the read value plus any extra note, each line ending in CRLF.
// The texts passed in carry their own leading space or trailing CRLF, so the expected spacing
// matches verbatim.
QString linea(int n, const QString& concepto, const QString& texto, const QString& valor, const QString& extra = {})
{
    return QStringLiteral("Error en Registro %1: los datos del campo ''").arg(n) + concepto + QStringLiteral("'' ") + texto + kCrLf +
           QStringLiteral("Valor leído = ") + valor + extra + kCrLf;
}

FilaDiseno fila(const QString& concepto, const QString& formato, int largo, int desde, bool requerido = false)
{
    FilaDiseno f;
    f.concepto = concepto;
    f.formato = formato;
    f.longitud = largo;
    f.desde = desde;
    // hasta is inclusive: a 10-character field starting at 65 ends at 74.
    f.hasta = desde + largo - 1;
    f.requerido = requerido;
    // Every row defaults to the plain text law; ley overrides it, e.g. with MAIL or CUIT.
    f.leyTipo = QStringLiteral("Texto");
    return f;
}

// A field under test followed by a closing field, read from a delimited line.
struct CasoCampo {
    const char* nombre;
    FilaDiseno campo;
    const char* valor;
    QString esperado; // the field's error lines, empty when it passes
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const CasoCampo& c, std::ostream* os)
{
    *os << c.nombre;
}

class CampoTest : public ::testing::TestWithParam<CasoCampo> {};

TEST_P(CampoTest, LineasDeError)
{
    const CasoCampo& c = GetParam();
    // The closing field follows the tested one, so the line "valor;fin;" splits into exactly the
    // two fields the layout names.
    const Diseno d = {c.campo, fila(QStringLiteral("Cierre"), QStringLiteral("String"), 5, 21)};
    // The last argument is asked about a document type code; here it gives no answer for any type.
    LectorLineas lector(d, TipoArchivo::Delimitado, u';', [](qint64) { return std::optional<bool>(); });
    // Read as record 3, the number every expected block carries.
    const auto r = lector.leo(QString::fromUtf8(c.valor) + QStringLiteral(";fin;"), 3);
    EXPECT_EQ(r.errores, c.esperado);
    // A line counts as valid exactly when no error text was produced.
    EXPECT_EQ(r.valido, c.esperado.isEmpty());
}

FilaDiseno rango(FilaDiseno f, const char* mi, const char* ma, bool esRango = true)
{
    f.valorMi = QString::fromUtf8(mi);
    f.valorMa = QString::fromUtf8(ma);
    f.esRango = esRango;
    return f;
}
FilaDiseno ley(FilaDiseno f, const char* l)
{
    f.leyTipo = QString::fromUtf8(l);
    return f;
}

const QString C = QStringLiteral("Campo");
const QString kByte = QStringLiteral(" deben ser Enteros y estar comprendidos entre '0' y '255'");
const QString kLong = QStringLiteral(" deben ser Enteros y estar comprendidos entre '-2.147.483.648' y '2.147.483.647'");
// The date message ends in its own CRLF, so its block has an extra line break before the read
// value.
const QString kFecha = QStringLiteral(" deben ser una Fecha Válida con Formatos 'dd/mm/aaaa' o 'dd-mm-aaaa'") + kCrLf;

// Whole-number types reject any separator and out-of-range values. Double and Currency take a
// point or comma but at most two decimals. Dates must exist, and Boolean takes one letter. A blank
// value skips the range check. Overlong text is an error only when the field is required. Several
// failures of one field are reported type check first, then range. Each instance is named after
// its nombre.
INSTANTIATE_TEST_SUITE_P(
    Lectura, CampoTest,
    ::testing::Values(
        // A whole number takes no decimal separator: "1,5" would be rounded to 2 and "1.000" read as 1.
        CasoCampo{"ByteConPuntoDecimal", fila(C, QStringLiteral("Byte"), 3, 1), "1.5", linea(3, C, kByte, QStringLiteral("1.5"))},
        CasoCampo{"ByteConComaDecimal", fila(C, QStringLiteral("Byte"), 3, 1), "1,5", linea(3, C, kByte, QStringLiteral("1,5"))},
        CasoCampo{"LongConComaYCeros", fila(C, QStringLiteral("Long"), 12, 1), "1520,50", linea(3, C, kLong, QStringLiteral("1520,50"))},
        CasoCampo{"LongConPuntoDeMiles", fila(C, QStringLiteral("Long"), 12, 1), "1.520", linea(3, C, kLong, QStringLiteral("1.520"))},
        CasoCampo{"LongConCerosYBlancos", fila(C, QStringLiteral("Long"), 12, 1), "  0015205 ", {}},
        CasoCampo{"ByteConDosPuntos", fila(C, QStringLiteral("Byte"), 7, 1), "1.000.5", linea(3, C, kByte, QStringLiteral("1.000.5"))},
        CasoCampo{"ByteFueraDeRango", fila(C, QStringLiteral("Byte"), 3, 1), "256", linea(3, C, kByte, QStringLiteral("256"))},
        CasoCampo{"ByteConLetras", fila(C, QStringLiteral("Byte"), 3, 1), "abc", linea(3, C, kByte, QStringLiteral("abc"))},
        CasoCampo{"LongDeDiezDigitos", fila(C, QStringLiteral("Long"), 10, 1), "9999999999",
                  linea(3, C, kLong, QStringLiteral("9999999999"))},
        CasoCampo{"IntegerNegativo", fila(C, QStringLiteral("Integer"), 6, 1), "-32768", {}},
        CasoCampo{"DoubleTresDecimales", fila(C, QStringLiteral("Double"), 6, 1), "12,345",
                  linea(3, C, QStringLiteral(" debe tener dos decimales"), QStringLiteral("12,345"))},
        CasoCampo{"DoubleConPunto", fila(C, QStringLiteral("Double"), 6, 1), "12.3", {}},
        CasoCampo{"DoubleNoNumerico", fila(C, QStringLiteral("Currency"), 6, 1), "12a",
                  linea(3, C, QStringLiteral(" deben ser Numéricos"), QStringLiteral("12a"))},
        CasoCampo{"FechaInexistente", fila(C, QStringLiteral("Date"), 10, 1), "31/02/2006",
                  linea(3, C, kFecha, QStringLiteral("31/02/2006"))},
        CasoCampo{"FechaConGuiones", fila(C, QStringLiteral("Date"), 10, 1), "15-02-2006", {}},
        CasoCampo{"BooleanUnaLetra", fila(C, QStringLiteral("Boolean"), 2, 1), "Y", {}},
        CasoCampo{"BooleanDosLetras", fila(C, QStringLiteral("Boolean"), 2, 1), "SI",
                  linea(3, C, QStringLiteral(" deben ser del Tipo 'S', 's', 'N', 'n', 'V', 'v', 'F', 'f', '0' o '1'") + kCrLf,
                        QStringLiteral("SI"))},
        CasoCampo{"CuitMalFormado", fila(C, QStringLiteral("Cuit"), 13, 1), "20-12345678-0",
                  linea(3, C, QStringLiteral(" deben ser CUIT ('99-99999999-9')"), QStringLiteral("20-12345678-0"))},
        CasoCampo{"TipoDesconocido", fila(C, QStringLiteral("Moneda"), 5, 1), "x", linea(3, C, QString(), QStringLiteral("x"))},
        CasoCampo{"FaltaRequerido", fila(C, QStringLiteral("String"), 5, 1, true), "  ",
                  linea(3, C, QStringLiteral("no pueden faltar!"), QStringLiteral("  "))},
        CasoCampo{"RequeridoLargo", fila(C, QStringLiteral("String"), 3, 1, true), "ABCD",
                  linea(3, C, QStringLiteral("deben tener como máximo una longitud de 3 caracteres."), QStringLiteral("ABCD"),
                        QStringLiteral("; Longitud leída = 4"))},
        CasoCampo{"NoRequeridoLargo", fila(C, QStringLiteral("String"), 3, 1), "ABCD", {}},
        CasoCampo{"BajoElMinimo", rango(fila(C, QStringLiteral("Long"), 4, 1), "1", "9999"), "0",
                  linea(3, C, QStringLiteral("son menores al mínimo!"), QStringLiteral("0"))},
        CasoCampo{"SobreElMaximo", rango(fila(C, QStringLiteral("Long"), 5, 1), "1", "9999"), "10000",
                  linea(3, C, QStringLiteral("son mayores al máximo!"), QStringLiteral("10000"))},
        CasoCampo{"BlancoSinChequeoDeRango", rango(fila(C, QStringLiteral("Long"), 4, 1), "1", "9999"), "", {}},
        CasoCampo{"ListaCero", rango(fila(C, QStringLiteral("Byte"), 2, 1), "0", "1", false), "0", {}},
        CasoCampo{"ListaCeroUno", rango(fila(C, QStringLiteral("Byte"), 2, 1), "0", "1", false), "01", {}},
        CasoCampo{"FueraDeLista", rango(fila(C, QStringLiteral("Byte"), 2, 1), "0", "1", false), "2",
                  linea(3, C, QStringLiteral("no corresponden a los esperados (0 o 1)."), QStringLiteral("2"))},
        CasoCampo{"MailSinArroba", ley(fila(C, QStringLiteral("String"), 20, 1), "MAIL"), "juan.perez",
                  linea(3, C, QStringLiteral("no parecen ser válidos"), QStringLiteral("juan.perez"))},
        CasoCampo{"VariasFallasEnOrden", rango(fila(C, QStringLiteral("Byte"), 3, 1), "1", "9"), "300",
                  linea(3, C, kByte, QStringLiteral("300")) +
                      linea(3, C, QStringLiteral("son mayores al máximo!"), QStringLiteral("300"))}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Lectura, ValoresGuardados)
{
    // There are five rows, but row D has no type and length 0, so it reads nothing from the line
    // and E takes the fourth delimited field.
    const Diseno d = {fila(QStringLiteral("A"), QStringLiteral("Double"), 6, 1), fila(QStringLiteral("B"), QStringLiteral("Long"), 6, 7),
                      fila(QStringLiteral("C"), QStringLiteral("String"), 6, 13), fila(QStringLiteral("D"), QString(), 0, 0),
                      fila(QStringLiteral("E"), QStringLiteral("Date"), 10, 19)};
    LectorLineas lector(d, TipoArchivo::Delimitado, u'!', [](qint64) { return std::optional<bool>(); });
    // The fields read are "12.3", "  ", "0012", "15/02/2006" and a trailing empty one.
    const auto r = lector.leo(QStringLiteral("12.3!  !0012!15/02/2006!!"), 1);
    ASSERT_EQ(r.valores.size(), 5);
    // A Double is kept as text with a decimal comma, even when it was written with a point.
    EXPECT_EQ(r.valores[0], QVariant(QStringLiteral("12,3")));
    EXPECT_EQ(r.valores[1], QVariant(0)); // blank number: the number 0
    // Text keeps its leading zeros.
    EXPECT_EQ(r.valores[2], QVariant(QStringLiteral("0012")));
    EXPECT_EQ(r.valores[3], QVariant(QString())); // a row without a type takes nothing from the line
    EXPECT_EQ(r.valores[4], QVariant(QStringLiteral("15/02/2006")));
}

TEST(Lectura, NumerosRegionales)
{
    const struct {
        const char* texto;
        std::optional<double> valor;
    } regionales[] = {{"1.234,56", 1234.56}, {" 12 ", 12.0},        {"-3,5", -3.5},      {"12,3,4", std::nullopt}, {"1,2.3", std::nullopt},
                      {"", std::nullopt},    {"abc", std::nullopt}, {".", std::nullopt}, {"12.345", 12345.0}};
    // nullopt means rejected: two commas, a point after a comma, an empty string, letters or a
    // lone point. Surrounding blanks are ignored, and a point before three digits is a thousands
    // separator, so "12.345" reads as 12345.
    for (const auto& c : regionales)
        EXPECT_EQ(numeroRegional(QString::fromUtf8(c.texto)), c.valor) << c.texto;
}

// These tests load real layouts from the system database, so they need the started host of
// ImportTest.
class DisenoTest : public ImportTest {};

TEST_F(DisenoTest, AnchoFijoCortadoEnUnCampoRequerido)
{
    // Layout for registry type 1, the yard sales that ventaValida fills.
    const Diseno d = cargoDiseno(sistema(), 1);
    const QString completa = anchoFijo(d, ventaValida());
    LectorLineas lector(d, TipoArchivo::AnchoFijo, u';', [](qint64) { return std::optional<bool>(true); });
    // Cut inside the date (positions 65-74): part of it is there.
    auto r = lector.leo(completa.left(68), 1);
    const QString fecha = QStringLiteral("Fecha de Emisión");
    // Only the start is compared, because a cut line also fails every later field.
    EXPECT_TRUE(r.errores.startsWith(linea(1, fecha, QStringLiteral("deben tener una longitud de 10 caracteres."), QStringLiteral("15/0"),
                                           QStringLiteral("; Longitud leída = 4"))))
        << r.errores.toStdString();
    // Cut before it: nothing of it is there.
    LectorLineas otro(d, TipoArchivo::AnchoFijo, u';', [](qint64) { return std::optional<bool>(true); });
    // A fresh reader, so nothing kept from the first read carries over. 64 characters stop just
    // before position 65, so the date is reported both as missing and as having length 0.
    r = otro.leo(completa.left(64), 1);
    EXPECT_TRUE(r.errores.startsWith(
        linea(1, fecha, QStringLiteral("no pueden faltar!"), QString()) +
        linea(1, fecha, QStringLiteral("deben tener una longitud de 10 caracteres."), QString(), QStringLiteral("; Longitud leída = 0"))))
        << r.errores.toStdString();
}

TEST_F(DisenoTest, DocumentoSegunElTipo)
{
    const Diseno d = cargoDiseno(sistema(), 1);
    // Types 1 to 3 answer true and are checked as CUIT; type 4 answers false.
    LectorLineas lector(d, TipoArchivo::Delimitado, u';', [](qint64 t) { return std::optional<bool>(t <= 3); });
    const QString doc = QStringLiteral("Número de Documento / CUIT");
    // A CUIT type checks the CUIT; the same buyer may have several invoices in a file.
    auto r = lector.leo(delimitada(ventaValida()), 1);
    EXPECT_EQ(r.errores, QString());
    QStringList otraFactura = ventaValida();
    otraFactura[5] = QStringLiteral("124");
    // The same buyer with another invoice number passes on the same reader: the document field is
    // spared the once-per-file rule.
    EXPECT_EQ(lector.leo(delimitada(otraFactura), 2).errores, QString());
    QStringList cuitErroneo = ventaValida();
    cuitErroneo[2] = QStringLiteral("20-12345678-0");
    // A CUIT-type document is reported with its own wording, unlike the Cuit format's message.
    EXPECT_EQ(lector.leo(delimitada(cuitErroneo), 3).errores,
              linea(3, doc, QStringLiteral("deben ser de la forma ('99-99999999-9')"), QStringLiteral("20-12345678-0")));
    // A DNI is a whole number.
    QStringList dni = ventaValida();
    // Type 4 falls outside the callback's CUIT types, so the document is checked as a Long.
    dni[1] = QStringLiteral("4");
    dni[2] = QStringLiteral("12A45678");
    EXPECT_EQ(lector.leo(delimitada(dni), 4).errores, linea(4, doc, kLong, QStringLiteral("12A45678")));
}

TEST(Lectura, CuitUnaVezPorArchivoSalvoElDocumentoDelRegistro)
{
    FilaDiseno tipo = fila(QStringLiteral("Tipo"), QStringLiteral("Byte"), 1, 1);
    // Naming the fields CODDOC and CUITAGPER makes them the record's own document type and number,
    // which this test expects to be allowed to repeat.
    tipo.campo = QStringLiteral("CODDOC");
    FilaDiseno documento = ley(fila(QStringLiteral("Documento"), QStringLiteral("String"), 13, 2), "CUIT");
    documento.campo = QStringLiteral("CUITAGPER");
    const FilaDiseno otro = ley(fila(QStringLiteral("CUIT del vendedor"), QStringLiteral("String"), 13, 15), "CUIT");
    const Diseno d = {tipo, documento, otro};
    LectorLineas lector(d, TipoArchivo::Delimitado, u';', [](qint64) { return std::optional<bool>(true); });
    const QString linea1 = QStringLiteral("1;20-12345678-6;20-12345679-4;");
    EXPECT_EQ(lector.leo(linea1, 1).errores, QString());
    // The same reader sees line1 again: the document may repeat, but the seller's CUIT is reported
    // as already given.
    EXPECT_EQ(lector.leo(linea1, 2).errores, linea(2, QStringLiteral("CUIT del vendedor"), QStringLiteral("ya fué informado anteriormente"),
                                                   QStringLiteral("20-12345679-4")));
}

TEST_F(DisenoTest, ImportesYSuperficiesEnterosSinSeparadorDecimal)
{
    const Diseno ventas = cargoDiseno(sistema(), 1);
    // Index 7 of the yard layout is the amount, which ventaValida fills with 12345.
    const FilaDiseno& importe = ventas[7];
    ASSERT_EQ(importe.campo, QStringLiteral("Com_Importe"));
    EXPECT_EQ(LectorLineas::tipoDe(importe.formato), LectorLineas::Tipo::Long);
    // The layout's note states the convention by example: 15205 stands for $ 1.520,5.
    EXPECT_TRUE(importe.obs.contains(QStringLiteral("15205 = $ 1.520,5"))) << importe.obs.toStdString();
    EXPECT_EQ(importe.valorMa, QStringLiteral("999999999"));
    const Diseno obras = cargoDiseno(sistema(), 2);
    // Indexes 6 and 7 of the construction layout are both whole numbers written without
    // separators.
    for (int i : {6, 7}) {
        EXPECT_EQ(LectorLineas::tipoDe(obras[size_t(i)].formato), LectorLineas::Tipo::Long) << i;
        EXPECT_TRUE(obras[size_t(i)].obs.contains(QStringLiteral("sin coma ni punto"))) << obras[size_t(i)].obs.toStdString();
    }
    // The import refuses a semi-covered surface of 0: the layout says so.
    EXPECT_EQ(obras[7].valorMi, QStringLiteral("1"));

    struct Caso {
        int tipoReg;
        int campo;
        const char* valor;
        bool pasa;
    };
    // Any comma or point in these Long fields gives the Long type error, including "1.520", even
    // though numeroRegional reads such a point as thousands.
    const Caso casos[] = {
        {1, 7, "15205", true}, {1, 7, "1520,50", false}, {1, 7, "1520.5", false}, {1, 7, "1.520", false},
        {2, 6, "120", true},   {2, 6, "120,5", false},   {2, 7, "10.5", false},
    };
    for (const Caso& c : casos) {
        const Diseno& d = c.tipoReg == 1 ? ventas : obras;
        QStringList campos = c.tipoReg == 1 ? ventaValida() : obraValida();
        campos[c.campo] = QString::fromUtf8(c.valor);
        LectorLineas lector(d, TipoArchivo::Delimitado, u';', [](qint64) { return std::optional<bool>(true); });
        // The expected text names the concept of the changed row.
        const QString esperado = c.pasa ? QString() : linea(1, d[size_t(c.campo)].concepto, kLong, QString::fromUtf8(c.valor));
        EXPECT_EQ(lector.leo(delimitada(campos), 1).errores, esperado) << c.valor;
    }
}

TEST_F(DisenoTest, PartidoSoloCodigos)
{
    const Diseno d = cargoDiseno(sistema(), 1);
    LectorLineas lector(d, TipoArchivo::Delimitado, u';', [](qint64) { return std::optional<bool>(true); });
    QStringList campos = ventaValida();
    // Index 27 is the last address field, the Partido, which ventaValida sets to 2.
    campos[27] = QStringLiteral("555");
    EXPECT_EQ(lector.leo(delimitada(campos), 1).errores,
              linea(1, QStringLiteral("Partido"), QStringLiteral("son mayores al máximo!"), QStringLiteral("555")));
    // The last row's note lists the accepted codes.
    EXPECT_TRUE(d.back().obs.contains(QStringLiteral("2 Valdora")));
}

struct CasoAcepto {
    const char* nombre;
    TipoArchivo tipo;
    int largoLinea;    // fixed width: length of the line
    int delimitadores; // delimited: how many
    bool aborta;
};

TEST(Lectura, AceptoLinea)
{
    const CasoAcepto casos[] = {
        {"MasLargaQueElRegistro", TipoArchivo::AnchoFijo, 337, 0, true},
        {"IgualAlRegistro", TipoArchivo::AnchoFijo, 336, 0, false},
        {"MasCorta", TipoArchivo::AnchoFijo, 100, 0, false},
        {"UnDelimitadorMenos", TipoArchivo::Delimitado, 0, 27, true},
        {"UnDelimitadorMas", TipoArchivo::Delimitado, 0, 29, true},
        {"DelimitadoresJustos", TipoArchivo::Delimitado, 0, 28, false},
    };
    for (const auto& c : casos) {
        // Fixed-width lines are filler of the given length. Delimited lines consist only of the
        // delimiter, so their length equals their delimiter count.
        const QString l = c.tipo == TipoArchivo::AnchoFijo ? QString(c.largoLinea, u'x') : QString(c.delimitadores, u'\'');
        // The record length is 336, 28 delimiters are required, and the record number is 7. A
        // returned value means the import aborts with that message.
        const auto r = aceptoLinea(l, c.tipo, u'\'', 336, 28, 7);
        EXPECT_EQ(r.has_value(), c.aborta) << c.nombre;
        if (r) {
            const QString linea =
                c.tipo == TipoArchivo::AnchoFijo
                    ? QStringLiteral("Error en Registro 7: tiene %1 caracteres y el registro 336.").arg(c.largoLinea)
                    : QStringLiteral("Error en Registro 7: tiene %1 delimitadores y el diseño pide 28.").arg(c.delimitadores);
            // The message ends with the advice line followed by the specific line comparing the
            // count found with the layout's.
            EXPECT_TRUE(r->endsWith(QStringLiteral("\nVerifique el archivo de entrada!\n") + linea)) << c.nombre << " " << r->toStdString();
        }
    }
}

TEST(Lectura, AceptoLineaCuentaCadaDelimitador)
{
    // Beside the delimiter: characters that share one of its bytes, in lines of every length around a word.
    const QString lineas[] = {
        QString(),
        QStringLiteral(";"),
        QStringLiteral("a;b"),
        QStringLiteral("ab;;cd;"),
        QStringLiteral(";;;;;;;;;"),
        QString::fromUtf16(u"\u013b;\u3b00;x\u003b\uff3b;;"),
        QStringLiteral("PEREZ JUAN;1;20-12345678-6;15/02/2006;1;123;;1000;SAN MARTIN;12;0;0;;;;;;PUERTO VALDORA;2;1900;;"),
    };
    for (const QString& l : lineas) {
        // The reference count uses plain character comparison. Asking for 1000 delimiters makes
        // every line fail, so the message always reports the count aceptoLinea found.
        const qsizetype n = std::count(l.cbegin(), l.cend(), u';');
        const auto r = aceptoLinea(l, TipoArchivo::Delimitado, u';', 0, 1000, 1);
        ASSERT_TRUE(r.has_value());
        EXPECT_TRUE(r->endsWith(QStringLiteral("tiene %1 delimitadores y el diseño pide 1000.").arg(n))) << l.toStdString();
    }
}

struct CasoPosicion {
    const char* nombre;
    std::vector<CeldaPosicion> filas;
    QString error; // empty: passes
    int fila;
    int largo;
};

TEST(Lectura, ChequeoPosiciones)
{
    const QString a = QStringLiteral("Alfa"), b = QStringLiteral("Beta"), t = QStringLiteral("Titulo");
    // Each cell is longitud, desde, hasta and concept. A row with all three blank is a title: it
    // is skipped by the overlap check but refused if it carries a position. fila is the 0-based
    // row of the error, so an overlap points at the second field even with a title row in between.
    const CasoPosicion casos[] = {
        {"Contiguos", {{"10", "1", "10", a}, {"10", "11", "20", b}}, {}, 0, 20},
        {"Superpuestos",
         {{"10", "1", "10", a}, {"10", "5", "14", b}},
         QStringLiteral("[Error: 5] Los campos de los Conceptos 'Alfa' y 'Beta' se Superponen."),
         1,
         0},
        {"TituloEntreMedio",
         {{"10", "1", "10", a}, {"", "", "", t}, {"10", "5", "14", b}},
         QStringLiteral("[Error: 5] Los campos de los Conceptos 'Alfa' y 'Beta' se Superponen."),
         2,
         0},
        {"TituloConPosicion",
         {{"", "3", "", t}, {"10", "1", "10", a}},
         QStringLiteral("[Error: 0] Este Concepto no es posición de datos: Titulo"),
         0,
         0},
        {"SinDesde", {{"10", "", "10", a}}, QStringLiteral("[Error: 1] Debe Delimitar el campo del Concepto: Alfa"), 0, 0},
        {"SinHasta", {{"10", "1", "x", a}}, QStringLiteral("[Error: 2] Debe Delimitar el campo del Concepto: Alfa"), 0, 0},
        {"HastaAntesQueDesde",
         {{"10", "10", "1", a}},
         QStringLiteral("[Error: 3] Debe Delimitar correctamente el campo del Concepto: Alfa"),
         0,
         0},
        {"LongitudDistinta", {{"10", "1", "9", a}}, QStringLiteral("[Error: 4] No Coincide la Longitud del Concepto: Alfa"), 0, 0},
    };
    for (const auto& c : casos) {
        int largo = 0;
        // largo is checked only on success, where it holds the record length, e.g. 20 for fields
        // 1-10 and 11-20.
        const auto r = chequeoPosiciones(c.filas, &largo);
        EXPECT_EQ(r ? r->texto : QString(), c.error) << c.nombre;
        if (r) {
            EXPECT_EQ(r->fila, c.fila) << c.nombre;
        } else {
            EXPECT_EQ(largo, c.largo) << c.nombre;
        }
    }
    int largo = 0;
    // A field starting at position 40000 is flagged grave rather than only reported.
    const auto grande = chequeoPosiciones({{"10", "40000", "40009", a}}, &largo);
    ASSERT_TRUE(grande.has_value());
    EXPECT_TRUE(grande->grave);
}

TEST(Cp1252, CadaByteEsSuCaracter)
{
    const struct {
        QByteArray bytes;
        QString texto;
    } casos[] = {
        {"PEREZ JUAN;1", QStringLiteral("PEREZ JUAN;1")},
        {"MU\xd1OZ \xc1LVAREZ", QStringLiteral("MUÑOZ ÁLVAREZ")},
        // The bytes where code page 1252 differs from Latin-1, at both ends of its block and beside them.
        {"\x7f\x80\x9f\xa0\xff", QString::fromUtf16(u"\u007f\u20ac\u0178\u00a0\u00ff")},
        {"a\x93"
         "b\x94"
         "c\x96",
         QString::fromUtf16(u"a\u201cb\u201dc\u2013")},
        // Past whole words of plain ASCII: within the next word, and in the bytes after the last.
        {"PEREZ JUAN \x80 1,5", QString::fromUtf16(u"PEREZ JUAN \u20ac 1,5")},
        {"ABCDEFGH\x93", QString::fromUtf16(u"ABCDEFGH\u201c")},
        {"\x81\x8d\x8f\x90\x9d", QString::fromUtf16(u"\u0081\u008d\u008f\u0090\u009d")}, // no character there
        {QByteArray("a\0b", 3), QString::fromUtf16(u"a\0b", 3)},
        {"", QString()},
    };
    // Every row must decode to its text. The row whose bytes contain 0x81 is checked only for
    // decoding. The hex of the bytes is printed on failure.
    for (const auto& c : casos) {
        EXPECT_EQ(deCp1252(c.bytes), c.texto) << c.bytes.toHex().constData();
        if (!c.bytes.contains('\x81')) {
            EXPECT_EQ(aCp1252(c.texto), c.bytes) << c.bytes.toHex().constData();
        }
    }
}

} // namespace
} // namespace velda::test
