// Each record builder against a line written by hand from its layout.
#include "generation/Registros.h"

#include <QDate>

#include <gtest/gtest.h>

#include <memory>

using namespace velda;

namespace {

QString sp(int n)
{
    return QString(n, u' ');
}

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
    c.razonSocial = QString(60, u'a'); // only the first 50 characters count
    c.tipo = tipoPresentacion(2);
    c.rectif = 3;
    c.anio = 2007;
    c.periodo = 3;
    c.actividad = QStringLiteral("E");
    c.firmante = {QStringLiteral("Ruiz Ana"), 4, 4, QStringLiteral("12345678"), false, QString()};
    const QString esperado = QStringLiteral("01VELDA   00001002") + QStringLiteral("30701234568") + QString(50, u'A') + sp(30) +
                             QStringLiteral("2") + QStringLiteral("03") + QStringLiteral("2007") + QStringLiteral("3") +
                             QStringLiteral("RUIZ ANA") + sp(22) + QStringLiteral("04") + QStringLiteral("4") +
                             QStringLiteral("12345678   ") + sp(50) + QStringLiteral("09") + QStringLiteral("1");
    EXPECT_EQ(REG_01(c).toStdString(), esperado.toStdString());
}

TEST(Registros, Reg02Corralones)
{
    struct Caso {
        const char* nombre;
        Row fila;
        QString esperado;
    };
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
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString r = REG_02(c.fila, QStringLiteral("C"));
        EXPECT_EQ(r.toStdString(), c.esperado.toStdString());
        EXPECT_EQ(r.size(), 111);
    }
}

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
    const QString r = REG_02(f, QStringLiteral("E"));
    EXPECT_EQ(r.toStdString(), esperado.toStdString());
    EXPECT_EQ(r.size(), 114);
}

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
    const QString esperado = QStringLiteral("03") + QStringLiteral("00007") + QStringLiteral("1") + QStringLiteral("1") +
                             QStringLiteral("30701234568") + QStringLiteral("AV. SIEMPRE VIVA") + sp(24) + QStringLiteral("00742") +
                             QStringLiteral("N") + QStringLiteral("0") + sp(5) + sp(6) + sp(3) + QStringLiteral("1") + sp(2) +
                             QStringLiteral("B") + sp(3) + sp(3) + QStringLiteral("PUERTO VALDORA") + sp(26) + QStringLiteral("555") +
                             QStringLiteral("00008000") + QStringLiteral("02") + QStringLiteral("0291 ") + QStringLiteral("4567890") +
                             sp(3) + sp(5) + QStringLiteral("0") + sp(9) + QStringLiteral("A@B.C") + sp(35) + sp(25) +
                             QStringLiteral("12 ") + QStringLiteral("3456  ") + QStringLiteral("7");
    const QString r = REG_03(f);
    EXPECT_EQ(r.toStdString(), esperado.toStdString());
    EXPECT_EQ(r.size(), 249);
}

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
    m.importe = QStringLiteral("1234,56");
    const QString esperado = QStringLiteral("04") + QStringLiteral("2") + QStringLiteral("20070320") + QStringLiteral("00001234") +
                             QStringLiteral("00012") + QStringLiteral("3") + QStringLiteral("0004567") + QStringLiteral("2006") +
                             QStringLiteral("0000") + QStringLiteral("00") + QStringLiteral("000012346");
    EXPECT_EQ(REG_04(m).toStdString(), esperado.toStdString());
    EXPECT_EQ(REG_04(m).size(), 51);
}

TEST(Registros, Reg90Cuentas)
{
    EXPECT_EQ(REG_90(2, 0).toStdString(), "90020000000");
    EXPECT_EQ(REG_90(1, 1).toStdString(), "90010000001");
    EXPECT_EQ(REG_90(3, 100000).toStdString(), "90030100000");
}

TEST(Registros, MayusculasLatin1MantienenElAncho)
{
    EXPECT_EQ(mayusculas(QStringLiteral("ó ñ ü ß ÿ µ")).toStdString(), QStringLiteral("Ó Ñ Ü ß ÿ µ").toStdString());
}

} // namespace

// The byte builders of the streamed generation must give what the QString
// builders give, for every kind of value the engine can hand back.
struct CasoCrudo {
    const char* nombre;
    QVariant texto;  // a text field (name, street)
    QVariant numero; // a number field (code, postal code)
    QVariant fecha;  // a date column
    QVariant cuit;
    bool controlCuit;
};
// Shown by its name in the test log, not as raw bytes.
void PrintTo(const CasoCrudo& c, std::ostream* os)
{
    *os << c.nombre;
}

class RegistrosCrudos : public ::testing::TestWithParam<CasoCrudo> {};

TEST_P(RegistrosCrudos, IgualesALosDeTexto)
{
    const CasoCrudo& k = GetParam();
    const bool corralones[] = {true, false};
    for (bool corralon : corralones) {
        const QString act = corralon ? QStringLiteral("C") : QStringLiteral("E");
        const int n02 = int(columnasREG_02(act).size());
        std::vector<QVariant> v(size_t(n02), k.texto);
        v[0] = k.numero;
        v[2] = 1;
        v[3] = k.cuit;
        v[4] = k.controlCuit ? 1 : 0;
        v[5] = k.fecha;
        if (corralon) {
            v[6] = k.numero;
            v[9] = k.numero;
        } else {
            v[6] = k.fecha;
            v[7] = v[8] = v[9] = k.numero;
            v[10] = k.numero;
        }
        std::vector<QByteArray> respaldo(v.size());
        std::vector<ValorCrudo> c(v.size());
        for (size_t i = 0; i < v.size(); ++i)
            c[i] = ValorCrudo::de(v[i], respaldo[i]);
        std::string doc, out;
        documentoREG(doc, c[2], c[3], k.controlCuit);
        REG_02(out, c.data(), QByteArrayView(doc.data(), qsizetype(doc.size())), corralon);
        // Compared as the UTF-8 the writer receives: a cut surrogate pair comes
        // out the same either way.
        EXPECT_EQ(out, REG_02(v.data(), act).toUtf8().toStdString()) << act.toStdString();

        std::vector<QVariant> d(size_t(columnasREG_03().size()), k.texto);
        d[0] = d[1] = k.numero;
        d[2] = 1;
        d[3] = k.cuit;
        d[4] = k.controlCuit ? 1 : 0;
        d[6] = d[7] = d[15] = d[16] = d[17] = k.numero;
        std::vector<QByteArray> respaldo3(d.size());
        std::vector<ValorCrudo> c3(d.size());
        for (size_t i = 0; i < d.size(); ++i)
            c3[i] = ValorCrudo::de(d[i], respaldo3[i]);
        out.clear();
        REG_03(out, c3.data(), QByteArrayView(doc.data(), qsizetype(doc.size())));
        EXPECT_EQ(out, REG_03(d.data()).toUtf8().toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Valores, RegistrosCrudos,
                         ::testing::Values(CasoCrudo{"Comunes", QStringLiteral("Pérez & <Hnos> ñandú"), QVariant(qlonglong(1234)),
                                                     QStringLiteral("2006-03-15 00:00:00"), QStringLiteral("20-12345678-6"), true},
                                           CasoCrudo{"Nulos", QVariant(), QVariant(), QVariant(), QVariant(), false},
                                           CasoCrudo{"FueraDeLatin1", QStringLiteral("Ÿ€ ÿµß \U0001D11E calle"), QVariant(-17.25),
                                                     QStringLiteral("15/03/2006"), QStringLiteral("CI 12.345"), false},
                                           CasoCrudo{"NumerosEnTexto", QVariant(qlonglong(-9876543)), QStringLiteral("1.234,56"),
                                                     QStringLiteral("2006-02-30"), QVariant(qlonglong(20123456786)), true},
                                           CasoCrudo{"LargosYReales", QString(70, u'á'), QVariant(3.0), QStringLiteral("fecha"),
                                                     QStringLiteral("Ó 27-1"), false},
                                           // Fractions: rounding up, carries through every digit, a
                                           // negative that rounds to zero, binary approximations.
                                           CasoCrudo{"RealRedondeaArriba", QStringLiteral("a"), QVariant(100.05), QVariant(), QVariant(), false},
                                           CasoCrudo{"RealAcarreo", QStringLiteral("a"), QVariant(99999.96), QVariant(), QVariant(), false},
                                           CasoCrudo{"RealCeroNegativo", QStringLiteral("a"), QVariant(-0.04), QVariant(), QVariant(), false},
                                           CasoCrudo{"RealNegativo", QStringLiteral("a"), QVariant(-0.05), QVariant(), QVariant(), false},
                                           CasoCrudo{"RealAproximado", QStringLiteral("a"), QVariant(0.1 + 0.2), QVariant(), QVariant(), false},
                                           CasoCrudo{"RealDiminuto", QStringLiteral("a"), QVariant(1.5e-7), QVariant(), QVariant(), false},
                                           CasoCrudo{"RealEnorme", QStringLiteral("a"), QVariant(1.25e21), QVariant(), QVariant(), false},
                                           CasoCrudo{"RealFueraDeEscala", QStringLiteral("a"), QVariant(-3.5e300), QVariant(), QVariant(), false}),
                         [](const auto& i) { return std::string(i.param.nombre); });
