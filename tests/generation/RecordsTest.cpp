// Each record builder against a line written by hand from its layout.
#include "generation/Registros.h"

#include <QDate>

#include <gtest/gtest.h>

#include <memory>

using namespace velda;

namespace {

// Padding helper for the expected lines, which spell out each blank run by its width so the field
// widths can be read off the sum.
QString sp(int n)
{
    return QString(n, u' ');
}

// A detail or address record through the builder the generation streams
// through: one value a column, the document written first.
template <class Armo> QString registro(const Row& fila, const QStringList& columnas, Armo armo)
{
    // Each raw value is built with its own slot here, so the vector has one slot per column and
    // stays in scope until the builder has written the line.
    std::vector<QByteArray> respaldo(size_t(columnas.size()));
    std::vector<ValorCrudo> v(size_t(columnas.size()));
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = ValorCrudo::de(fila.value(columnas[qsizetype(i)]), respaldo[i]);
    // The document number and its flag are read from the two columns after Com_TipoDocume, so the
    // column list must keep that order. In the Reg02 cases, flag -1 turns "30-70123456-8" into the
    // eleven digits "30701234568", while flag 0 keeps "12345678" and pads it to eleven as
    // "12345678   ".
    const auto tipo = size_t(columnas.indexOf(QStringLiteral("Com_TipoDocume")));
    std::string documento, out;
    // The document field is formatted once before the record, because the builder takes it only as
    // a finished byte view.
    documentoREG(documento, v[tipo], v[tipo + 1], v[tipo + 2].comoEntero() != 0);
    armo(out, v.data(), QByteArrayView(documento.data(), qsizetype(documento.size())));
    return QString::fromStdString(out);
}
// The activity picks both the column list and the builder's boolean: "C" yields the 111-character
// line and "E" the 114-character one.
QString reg02(const Row& fila, const QString& actividad)
{
    return registro(fila, columnasREG_02(actividad),
                    [&](std::string& out, const ValorCrudo* v, QByteArrayView doc) { REG_02(out, v, doc, actividad == u"C"); });
}
QString reg03(const Row& fila)
{
    return registro(fila, columnasREG_03(), [](std::string& out, const ValorCrudo* v, QByteArrayView doc) { REG_03(out, v, doc); });
}

// The pairs' order becomes the column order of a fresh Columns shared by that one row, and names
// are read as Latin-1.
Row fila(const std::vector<std::pair<const char*, QVariant>>& campos)
{
    QStringList nombres;
    QVariantList valores;
    for (const auto& [n, v] : campos) {
        nombres << QString::fromLatin1(n);
        valores << v;
    }
    return Row(std::make_shared<const Columns>(nombres), valores);
}

// The header is 214 characters. The company name is upper-cased with its accented letters and
// padded to 80 (19 plus sp(61)). The signer's name is padded to 30, and the dashed signer CUIT is
// written as bare digits. The email is upper-cased and padded to 50.
TEST(Registros, Reg01Cabecera)
{
    Cabecera c;
    c.cuit = QStringLiteral("30712345671");
    c.razonSocial = QStringLiteral("Corralón ñandú S.A.");
    c.tipo = tipoPresentacion(1);
    c.rectif = 0;
    c.anio = 2006;
    c.periodo = 1;
    c.actividad = QStringLiteral("C");
    c.firmante = {QStringLiteral("Pérez Juan"), 1, 1, QStringLiteral("20-12345678-6"), true, QStringLiteral("juan@x.com")};
    const QString esperado = QStringLiteral("01") + QStringLiteral("VELDA   ") + QStringLiteral("00001") + QStringLiteral("002") +
                             QStringLiteral("30712345671") + QStringLiteral("CORRALÓN ÑANDÚ S.A.") + sp(61) + QStringLiteral("1") +
                             QStringLiteral("00") + QStringLiteral("2006") + QStringLiteral("1") + QStringLiteral("PÉREZ JUAN") + sp(20) +
                             QStringLiteral("01") + QStringLiteral("1") + QStringLiteral("20123456786") + QStringLiteral("JUAN@X.COM") +
                             sp(40) + QStringLiteral("10") + QStringLiteral("1");
    EXPECT_EQ(REG_01(c).toStdString(), esperado.toStdString());
    EXPECT_EQ(REG_01(c).size(), 214);
}

TEST(Registros, Reg01RectificativaEmpresaYDocumentoSinCuit)
{
    Cabecera c;
    c.cuit = QStringLiteral("30701234568");
    // The expected line shows 50 'A' followed by 30 blanks, so the name is cut to 50 and then
    // padded to the same 80 as above.
    c.razonSocial = QString(60, u'a'); // only the first 50 characters count
    c.tipo = tipoPresentacion(2);
    c.rectif = 3;
    c.anio = 2007;
    c.periodo = 3;
    c.actividad = QStringLiteral("E");
    // With the flag false the signer document keeps its digits and is padded to eleven, and the
    // empty email becomes 50 blanks.
    c.firmante = {QStringLiteral("Ruiz Ana"), 4, 4, QStringLiteral("12345678"), false, QString()};
    const QString esperado = QStringLiteral("01VELDA   00001002") + QStringLiteral("30701234568") + QString(50, u'A') + sp(30) +
                             QStringLiteral("2") + QStringLiteral("03") + QStringLiteral("2007") + QStringLiteral("3") +
                             QStringLiteral("RUIZ ANA") + sp(22) + QStringLiteral("04") + QStringLiteral("4") +
                             QStringLiteral("12345678   ") + sp(50) + QStringLiteral("09") + QStringLiteral("1");
    EXPECT_EQ(REG_01(c).toStdString(), esperado.toStdString());
}

// Each case is run under its own trace name, so a failing comparison reports which row broke.
TEST(Registros, Reg02Corralones)
{
    struct Caso {
        const char* nombre;
        Row fila;
        QString esperado;
    };
    // Amounts are written in tenths over nine digits: 1234.0 gives 12340 and "000012340", and
    // 1234.55 gives 12345.5, rounded up to "000012346". The thirteen-digit emission number is cut
    // to its first eight, "12345678", and branch 3.0 becomes "0003".
    const Caso casos[] = {
        {"cuit_y_numero_de_emision_largo",
         fila({{"Com_Codigo", 7},
               {"Com_ApellidoNombre", "García Hnos"},
               {"Com_TipoDocume", 1},
               {"Com_CUIT", "30-70123456-8"},
               {"controlCUIT", -1},
               {"Com_FechaEmision", "2006-02-15 00:00:00"},
               {"Com_NroSucursal", 3.0},
               {"Com_NroEmision", "1234567890123"},
               {"Com_NroRemito", "R-55"},
               {"Com_Importe", 1234.0}}),
         QStringLiteral("02") + QStringLiteral("00007") + QStringLiteral("GARCÍA HNOS") + sp(39) + QStringLiteral("1") +
             QStringLiteral("30701234568") + QStringLiteral("20060215") + QStringLiteral("0003") + QStringLiteral("12345678") +
             QStringLiteral("R-55") + sp(9) + QStringLiteral("000012340")},
        {"documento_sin_cuit_fecha_nula_redondeo",
         fila({{"Com_Codigo", 12345},
               {"Com_ApellidoNombre", QVariant()},
               {"Com_TipoDocume", 4},
               {"Com_CUIT", "12345678"},
               {"controlCUIT", 0},
               {"Com_FechaEmision", QVariant()},
               {"Com_NroSucursal", 0.0},
               {"Com_NroEmision", ""},
               {"Com_NroRemito", QVariant()},
               {"Com_Importe", 1234.55}}),
         QStringLiteral("02") + QStringLiteral("12345") + sp(50) + QStringLiteral("4") + QStringLiteral("12345678   ") +
             QStringLiteral("00000000") + QStringLiteral("0000") + sp(8) + sp(13) + QStringLiteral("000012346")},
        {"todo_nulo",
         fila({{"Com_Codigo", QVariant()},
               {"Com_ApellidoNombre", QVariant()},
               {"Com_TipoDocume", 1},
               {"Com_CUIT", QVariant()},
               {"controlCUIT", 0},
               {"Com_FechaEmision", QVariant()},
               {"Com_NroSucursal", QVariant()},
               {"Com_NroEmision", QVariant()},
               {"Com_NroRemito", QVariant()},
               {"Com_Importe", QVariant()}}),
         QStringLiteral("0200000") + sp(50) + QStringLiteral("1") + sp(11) + QStringLiteral("000000000000") + sp(21) +
             QStringLiteral("000000000")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString r = reg02(c.fila, QStringLiteral("C"));
        EXPECT_EQ(r.toStdString(), c.esperado.toStdString());
        EXPECT_EQ(r.size(), 111);
    }
}

// Widths traced: 2+5+50+1+11+8+8+2+7+7+1+12 = 114. The null end date gives eight zeros, surfaces
// are zero-padded to seven, and -1 for the regime becomes "1".
TEST(Registros, Reg02EmpresasConstructoras)
{
    const Row f = fila({{"Com_Codigo", 12},
                        {"Com_ApellidoNombre", "Obra ñuñoa"},
                        {"Com_TipoDocume", 4},
                        {"Com_CUIT", "23456789"},
                        {"controlCUIT", 0},
                        {"Com_FechaInicio", "2006-01-10 00:00:00"},
                        {"Com_FechaFin", QVariant()},
                        {"Com_PorcEjecucion", 75},
                        {"Com_SupCub", 1200},
                        {"Com_SupSemiCub", 0},
                        {"Com_RegimenPH", -1},
                        {"Com_ExpedienteMun", "EXP-123/2006"}});
    const QString esperado = QStringLiteral("02") + QStringLiteral("00012") + QStringLiteral("OBRA ÑUÑOA") + sp(40) + QStringLiteral("4") +
                             QStringLiteral("23456789   ") + QStringLiteral("20060110") + QStringLiteral("00000000") +
                             QStringLiteral("75") + QStringLiteral("0001200") + QStringLiteral("0000000") + QStringLiteral("1") +
                             QStringLiteral("EXP-123/2006");
    const QString r = reg02(f, QStringLiteral("E"));
    EXPECT_EQ(r.toStdString(), esperado.toStdString());
    EXPECT_EQ(r.size(), 114);
}

// The 249-character address line mixes zero-padded numbers, such as 742 as "00742" and 8000 as
// "00008000", with left-aligned text. The phone number 4567890.0 is written as "4567890" plus
// three blanks, and the zero fax number as "0" plus nine blanks.
TEST(Registros, Reg03Domicilio)
{
    const Row f = fila({{"Com_Codigo", 7},
                        {"Djd_TipoDomicilio", 1},
                        {"Com_TipoDocume", 1},
                        {"Com_CUIT", "30-70123456-8"},
                        {"controlCUIT", -1},
                        {"t_Calle", "Av. Siempre Viva"},
                        {"n_Numero", 742},
                        {"b_Sin_Numero", 0},
                        {"n_Ruta", 0},
                        {"t_Km", ""},
                        {"t_Torre", ""},
                        {"t_Piso", "1"},
                        {"t_Depto", "b"},
                        {"t_Manzana", ""},
                        {"n_Localidad", "Puerto Valdora"},
                        {"n_Partido", 555},
                        {"n_CPostal", 8000},
                        {"n_Provincia", 2},
                        {"n_TelPref", "0291"},
                        {"n_TelNro", 4567890.0},
                        {"n_FaxPref", ""},
                        {"n_FaxNro", 0.0},
                        {"t_Email", "a@b.c"},
                        {"t_Observacion", ""},
                        {"n_NroPdo", "12"},
                        {"n_NroPda", "3456"},
                        {"n_DigitoV", 7}});
    // A zero "b_Sin_Numero" is written as "N", and lowercase "b" for the flat comes out as "B",
    // which shows that text fields are upper-cased too.
    const QString esperado = QStringLiteral("03") + QStringLiteral("00007") + QStringLiteral("1") + QStringLiteral("1") +
                             QStringLiteral("30701234568") + QStringLiteral("AV. SIEMPRE VIVA") + sp(24) + QStringLiteral("00742") +
                             QStringLiteral("N") + QStringLiteral("0") + sp(5) + sp(6) + sp(3) + QStringLiteral("1") + sp(2) +
                             QStringLiteral("B") + sp(3) + sp(3) + QStringLiteral("PUERTO VALDORA") + sp(26) + QStringLiteral("555") +
                             QStringLiteral("00008000") + QStringLiteral("02") + QStringLiteral("0291 ") + QStringLiteral("4567890") +
                             sp(3) + sp(5) + QStringLiteral("0") + sp(9) + QStringLiteral("A@B.C") + sp(35) + sp(25) +
                             QStringLiteral("12 ") + QStringLiteral("3456  ") + QStringLiteral("7");
    const QString r = reg03(f);
    EXPECT_EQ(r.toStdString(), esperado.toStdString());
    EXPECT_EQ(r.size(), 249);
}

// Widths traced: 2+1+8+8+5+1+7+4+4+2+9 = 51. The amount is given directly in tenths, so 12346
// appears unchanged as "000012346", and "12" becomes "00012".
TEST(Registros, Reg04Multa)
{
    DatosMulta m;
    m.tipo = 2;
    m.fechaPago = QDate(2007, 3, 20);
    m.nroResolucion = 1234;
    m.caracteristica = QStringLiteral("12");
    m.tipoExpediente = QStringLiteral("3");
    m.nroExpediente = QStringLiteral("4567");
    m.anioExpediente = QStringLiteral("2006");
    m.alcance = QString();
    m.importe = Importe::deDecimos(12346);
    const QString esperado = QStringLiteral("04") + QStringLiteral("2") + QStringLiteral("20070320") + QStringLiteral("00001234") +
                             QStringLiteral("00012") + QStringLiteral("3") + QStringLiteral("0004567") + QStringLiteral("2006") +
                             QStringLiteral("0000") + QStringLiteral("00") + QStringLiteral("000012346");
    EXPECT_EQ(REG_04(m).toStdString(), esperado.toStdString());
    EXPECT_EQ(REG_04(m).size(), 51);
}

// The line is "90", the first argument over two digits and the second over seven. For example,
// 100000 becomes "0100000".
TEST(Registros, Reg90Cuentas)
{
    EXPECT_EQ(REG_90(2, 0).toStdString(), "90020000000");
    EXPECT_EQ(REG_90(1, 1).toStdString(), "90010000001");
    EXPECT_EQ(REG_90(3, 100000).toStdString(), "90030100000");
}

// Letters whose capitals stay inside Latin-1 are upper-cased, while ß, ÿ and µ are left as they
// are, since their Unicode capitals are "SS" or lie outside Latin-1. Every character keeps its
// single column, so field widths stay exact.
TEST(Registros, MayusculasLatin1MantienenElAncho)
{
    EXPECT_EQ(mayusculas(QStringLiteral("ó ñ ü ß ÿ µ")).toStdString(), QStringLiteral("Ó Ñ Ü ß ÿ µ").toStdString());
}

} // namespace
