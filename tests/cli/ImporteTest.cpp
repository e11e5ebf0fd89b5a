// One stored amount, one figure: every path that shows, totals, exports or files
// a sale's or a fine's amount gives the same tenths of it.
#include "common/Agente.h"
#include "common/Cli.h"
#include "common/Declaraciones.h"
#include "common/Presentaciones.h"
#include "common/TestHost.h"

#include "details/ListaDetalle.h"
#include "fines/CodigoBarras.h"
#include "fines/Multas.h"
#include "generation/Presentacion.h"
#include "generation/Registros.h"
#include "generation/Revision.h"
#include "import/Exportacion.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velda {
namespace {

using namespace velda::test;

// One way the engine can store an amount, and what every path must make of it.
struct Caso {
    const char* nombre;
    const char* guardado; // an SQL expression, so the engine itself stores it
    const char* texto;    // the one figure every path shows
    bool exacto;          // false: more decimals than one, listed by the check
    bool cabe;            // within the amounts a record carries
};

// Rounding is to tenths, halves going up: 2.25 gives 2,3, 0.35 gives 0,4 and 0.05 gives 0,1, while
// 1.045 gives 1,0 because its hundredths digit is 4; 99999999.95 rounds up to 100.000.000,0,
// beyond what a record carries.
const Caso kCasos[] = {
    {"mil_cuarenta_y_cinco_milesimos", "1.045", "1,0", false, true},
    {"dos_con_veinticinco", "2.25", "2,3", false, true},
    {"treinta_y_cinco_centavos", "0.35", "0,4", false, true},
    {"con_centavos", "1234.56", "1.234,6", false, true},
    {"cinco_centavos", "0.05", "0,1", false, true},
    {"suma_del_motor", "0.1 + 0.2", "0,3", true, true},
    {"un_decimal", "1234.5", "1.234,5", true, true},
    {"redondea_fuera_del_maximo", "99999999.95", "100.000.000,0", false, false},
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nombre;
}

class UnImporte : public ::testing::TestWithParam<Caso> {};

// A file that cannot be opened reads as empty text, so the checks after it fail instead of the
// test stopping.
QString leoTexto(const QString& ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return QString::fromLatin1(f.readAll());
}

TEST_P(UnImporte, VentaIgualEnCadaCamino)
{
    const Caso& c = GetParam();
    const QString texto = QString::fromUtf8(c.texto);
    TestHost host;
    const DeclarationKey key = inicioConDeclaracion(host, 1, QStringLiteral("CORRALON SUR S.A."));
    Session& s = host.session();
    detalle::Venta v;
    v.apellidoNombre = QStringLiteral("PEREZ JUAN");
    v.tipoDocume = 1;
    v.documento = QStringLiteral("20-12345678-6");
    v.fechaEmision = QDate(2006, 2, 1);
    v.sucursal = 1;
    v.nroEmision = 10;
    // The sale is saved with 1,0 and then overwritten by the case's SQL, so the stored value comes
    // from the engine rather than from Importe.
    v.importe = Importe::deDecimos(10);
    const int codigo = detalle::guardoVenta(s.db.aplicacion, key, v);
    detalle::guardoDomicilio(s.db.aplicacion, key, codigo, 1, domicilioDePrueba());
    // The UPDATE has no WHERE; it touches only this sale because it is the only one.
    s.db.aplicacion.execute(QStringLiteral("UPDATE DatosCorralones SET Com_Importe = %1").arg(QString::fromLatin1(c.guardado)));

    // The entry and the list.
    const auto leida = detalle::leoVenta(s.db.aplicacion, key, codigo);
    EXPECT_EQ(leida->importe->texto(), texto);
    EXPECT_EQ(leida->importeExacto, c.exacto);
    detalle::ListaDetalle lista(s.db.aplicacion, key, detalle::Tipo::Corralones);
    // Column 5 of the detail list is the amount.
    EXPECT_EQ(lista.data(lista.index(0, 5)).toString(), texto);

    // The check's total, and what it says of the amount.
    const revision::Revision r = revision::revisoDeclaracion(s.db.aplicacion, s.db.sistema, key);
    EXPECT_EQ(r.resumen.importe.texto(), texto);
    // The check is clean only for an exact amount that fits; when it is inexact but fits, rounding
    // is all it reports.
    EXPECT_EQ(r.limpia(), c.exacto && c.cabe) << r.texto().toStdString();
    EXPECT_EQ(r.soloRedondeos(), !c.exacto && c.cabe) << r.texto().toStdString();

    // The export, in tenths.
    QTemporaryDir dir;
    const QString exportado = QDir(dir.path()).filePath(QStringLiteral("ventas.txt"));
    importacion::exportoDeclaracion(s.db.aplicacion, s.db.sistema, key, 1, exportado, importacion::TipoArchivo::Delimitado, u';');
    // Field 7 of the semicolon-delimited export is the amount in tenths, e.g. 1234.56 becomes
    // 12346.
    EXPECT_EQ(leoTexto(exportado).split(u';').value(7), QString::number(leida->importe->decimos()));

    // The archive: only once the agent agrees to round, and never beyond what a record carries.
    if (c.cabe) {
        if (!c.exacto) {
            // Without the agent's agreement to round, approval refuses an inexact amount.
            EXPECT_THROW(revision::apruebo(s.db.aplicacion, s.db.sistema, key, false), revision::Rechazada);
        }
        OpcionesGeneracion op;
        op.destino = dir.path();
        op.vencimiento = QDate(2006, 5, 15);
        op.carpetaTrabajo = dir.path();
        const ResultadoGeneracion g =
            generarPresentacion(s.db.aplicacion, s.agent, revision::apruebo(s.db.aplicacion, s.db.sistema, key, true), op);
        const QString xml = leoTexto(abroPresentacion(g.archivo, g.tamanioXml, dir.path()));
        // The first DATOS element whose record starts with "02" is the sale; the nine characters
        // from offset 102 must equal digitos(8).
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("<DATOS>(02[^<]*)</DATOS>")).match(xml);
        ASSERT_TRUE(m.hasMatch());
        EXPECT_EQ(m.captured(1).mid(102, 9), leida->importe->digitos(8));
    } else {
        EXPECT_THROW(revision::apruebo(s.db.aplicacion, s.db.sistema, key, true), revision::Rechazada);
    }

    // The printed report, column and total.
    host.stop();
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("ventas.pdf"));
    const Corrida reporte =
        corroCli(host.appDir(), {QStringLiteral("report"), QStringLiteral("datcorr"), QStringLiteral("--year"), QStringLiteral("2006"),
                                 QStringLiteral("--period"), QStringLiteral("1"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(reporte.code, 0) << reporte.err.toStdString();
    // pdftotext -layout keeps a row's cells on one line, so one expression can find the name and
    // the amount that ends that line.
    const QString impreso = corro(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).out;
    EXPECT_TRUE(impreso.contains(QRegularExpression(QStringLiteral("PEREZ JUAN.*\\s%1\\n").arg(QRegularExpression::escape(texto)))))
        << impreso.toStdString();
    EXPECT_TRUE(impreso.contains(QRegularExpression(QStringLiteral("Importe total \\$:\\s+%1\\n").arg(QRegularExpression::escape(texto)))))
        << impreso.toStdString();
}

TEST_P(UnImporte, MultaIgualEnCadaCamino)
{
    const Caso& c = GetParam();
    TestHost host;
    const DeclarationKey key = inicioConDeclaracion(host, 3, QStringLiteral("CORRALON SUR S.A."));
    Session& s = host.session();
    Multa m;
    m.tipo = 1;
    // The payment date is five days from today.
    m.fechaPago = QDate::currentDate().addDays(5);
    m.importe = Importe::deDecimos(10);
    guardarMulta(s.db.aplicacion, key, m, true);
    s.db.aplicacion.execute(QStringLiteral("UPDATE liqMulta SET importe = %1").arg(QString::fromLatin1(c.guardado)));

    const Multa leida = *leoMulta(s.db.aplicacion, key, 1);
    EXPECT_EQ(leida.importe->texto(), QString::fromUtf8(c.texto));
    const qint64 decimos = leida.importe->decimos();
    // An amount above the maximum is refused by validation, and the test ends there.
    if (decimos > kImporteMaximoDecimos) {
        EXPECT_THROW(validoMulta(leida), Error);
        return;
    }
    DatosMulta dm;
    dm.importe = *leida.importe;
    // The fine's record ends with the amount's digits.
    EXPECT_EQ(REG_04(dm).right(9), leida.importe->digitos(8));
    const QString barras =
        numerosCodigoBarras(kCuitAgente, QStringLiteral("C"), *leida.importe, *leida.importe, m.fechaPago, m.fechaPago, 1, 2006, 2);
    // Barcode characters 33 to 40 are the tenths padded to eight digits, e.g. 12346 becomes
    // "00012346".
    EXPECT_EQ(barras.mid(33, 8), QString::number(decimos).rightJustified(8, u'0'));

    host.stop();
    const Corrida lista = corroCli(host.appDir(), {QStringLiteral("fine"), QStringLiteral("list"), QStringLiteral("--year"),
                                                   QStringLiteral("2006"), QStringLiteral("--period"), QStringLiteral("1")});
    ASSERT_EQ(lista.code, 0) << lista.err.toStdString();
    // The amount is the last column of the list's last line.
    EXPECT_TRUE(lista.out.trimmed().endsWith(u'\t' + QString::fromUtf8(c.texto))) << lista.out.toStdString();
}

// Each case runs both the sale test and the fine test.
INSTANTIATE_TEST_SUITE_P(Guardados, UnImporte, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

} // namespace
} // namespace velda
