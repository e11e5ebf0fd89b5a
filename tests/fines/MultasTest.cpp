// The fine's checks and its storage.
#include "Fixture.h"

#include "fines/CodigoBarras.h"

#include <gtest/gtest.h>

using namespace velda;

namespace {

// The five expediente boxes are filled in order. QStringList::value gives an empty string past the
// list's end, so a shorter list leaves the remaining boxes empty.
Multa conExpediente(Multa m, const QStringList& cajas)
{
    for (int i = 0; i < 5; ++i)
        m.expediente[size_t(i)] = cajas.value(i);
    return m;
}

TEST(ValidoMulta, PrimeraFallaConSuMensajeYCampo)
{
    // validoMulta throws its first failure as multa::Rechazo, carrying the message and the field.
    // The expediente cases show that box 1 alone fails and boxes 1, 3 and 4 pass. They also fail a
    // box 2 of "2" and a year of 1991.
    const Multa base = test::FixtureMultas::multa(1, QStringLiteral("1.234,5"));
    Multa sinTipo = base;
    sinTipo.tipo = 0;
    Multa sinFecha = base;
    sinFecha.fechaPago = {};
    Multa resolucionLetras = base;
    // Text that is not a number is refused as a resolution, whatever it contains.
    resolucionLetras.nroRes = QStringLiteral("1 or 1=1");
    const struct {
        const char* nombre;
        Multa m;
        QString mensaje; // empty: accepted
        std::optional<multa::Campo> campo;
    } casos[] = {
        {"completa sin resolucion ni expediente", base, {}, {}},
        {"sin tipo", sinTipo, QStringLiteral("Debe completar el campo Tipo de multa."), multa::Campo::Tipo},
        {"sin fecha", sinFecha, QStringLiteral("Debe completar el campo Fecha de pago."), multa::Campo::FechaPago},
        {"importe cero", test::FixtureMultas::multa(1, QStringLiteral("0")), QStringLiteral("El campo debe ser mayor a 0."),
         multa::Campo::Importe},
        {"importe negativo", test::FixtureMultas::multa(1, QStringLiteral("-5")), QStringLiteral("El campo debe ser mayor a 0."),
         multa::Campo::Importe},
        {"importe maximo", test::FixtureMultas::multa(1, QStringLiteral("9.999.999,9")), {}, {}},
        {"diez millones", test::FixtureMultas::multa(1, QStringLiteral("10.000.000")),
         QStringLiteral(
             "El importe no puede ser mayor a 9.999.999,9: el código de barras del formulario de pago no admite importes mayores."),
         multa::Campo::Importe},
        {"resolucion no numerica", resolucionLetras, QStringLiteral("El nro de resolución debe ser un número entero entre 0 y 99999999."),
         multa::Campo::Resolucion},
        {"solo la caja 1", conExpediente(base, {QStringLiteral("12")}), QStringLiteral("El nro de expediente no es correcto."),
         multa::Campo::Expediente},
        {"sin la caja 1", conExpediente(base, {QString(), QString(), QStringLiteral("4567"), QStringLiteral("2006")}),
         QStringLiteral("El nro de expediente no es correcto."), multa::Campo::Expediente},
        {"cajas 1 3 y 4", conExpediente(base, {QStringLiteral("12"), QString(), QStringLiteral("4567"), QStringLiteral("2006")}), {}, {}},
        {"las cinco cajas",
         conExpediente(base,
                       {QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("4567"), QStringLiteral("2006"), QStringLiteral("3")}),
         {},
         {}},
        {"tipo fuera de rango",
         conExpediente(base, {QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("4567"), QStringLiteral("2006")}),
         QStringLiteral("El nro de expediente no es correcto."), multa::Campo::Expediente},
        {"anio fuera de rango", conExpediente(base, {QStringLiteral("12"), QString(), QStringLiteral("4567"), QStringLiteral("1991")}),
         QStringLiteral("El nro de expediente no es correcto."), multa::Campo::Expediente},
    };
    // A case that expects a failure but is accepted fails the EXPECT_TRUE on its message. A case
    // that expects acceptance but throws is compared against an empty message and an empty field.
    for (const auto& c : casos) {
        try {
            validoMulta(c.m);
            EXPECT_TRUE(c.mensaje.isEmpty()) << c.nombre;
        } catch (const multa::Rechazo& e) {
            EXPECT_EQ(e.message(), c.mensaje) << c.nombre;
            EXPECT_EQ(e.campo(), c.campo) << c.nombre;
        }
    }
}

// A second decimal is refused, never cut: the fine stores and files what was written.
TEST(LeoImporteMulta, UnDecimalONada)
{
    // Empty text gives nullopt, with no error. "1234,50" is accepted as 12345 tenths because its
    // second decimal is zero, while "0,09" is refused. A 19-digit number gets the maximum's
    // message, not the format one.
    const struct {
        const char* texto;
        std::optional<qint64> decimos;
        const char* mensaje; // when refused
    } casos[] = {
        {"1.234,5", 12345, nullptr},
        {"1234,50", 12345, nullptr},
        {"7", 70, nullptr},
        {"", std::nullopt, nullptr},
        {"1.234,56", std::nullopt, "El campo Importe de Multa admite un solo decimal."},
        {"9.999.999,95", std::nullopt, "El campo Importe de Multa admite un solo decimal."},
        {"0,09", std::nullopt, "El campo Importe de Multa admite un solo decimal."},
        {"x", std::nullopt, "El importe debe ser un número positivo con un decimal (por ejemplo 1.234,5)."},
        {"1234567890123456789", std::nullopt,
         "El importe no puede ser mayor a 9.999.999,9: el código de barras del formulario de pago no admite importes mayores."},
    };
    for (const auto& c : casos) {
        try {
            const auto i = leoImporteMulta(QString::fromUtf8(c.texto));
            EXPECT_EQ(c.mensaje, nullptr) << c.texto;
            EXPECT_EQ(i ? std::optional<qint64>(i->decimos()) : std::nullopt, c.decimos) << c.texto;
        } catch (const multa::Rechazo& e) {
            // A null mensaje means the case should be accepted, so any throw there is compared
            // with empty text.
            EXPECT_EQ(e.message().toStdString(), c.mensaje ? c.mensaje : "") << c.texto;
            EXPECT_EQ(e.campo(), multa::Campo::Importe) << c.texto;
        }
    }
}

// Combining gtest's Test with the fixture gives each TEST_F its own host, declaration and key.
class Multas : public ::testing::Test, public test::FixtureMultas {};

TEST_F(Multas, VerificarMultaCorreAmbasComprobaciones)
{
    const QDate hoy = QDate::currentDate();
    Multa m = multa(1, QStringLiteral("100"), hoy);
    m.nroRes = QStringLiteral("1234");
    // verificarMulta returns every finding as a vector rather than throwing. A payment date of
    // today passes the date check.
    EXPECT_TRUE(verificarMulta(db(), key, m, true).empty());
    // The fine is stored so the next check can find it as a duplicate.
    guardarMulta(db(), key, m, true);

    // Same values again, paid yesterday: both messages, in order.
    Multa otra = m;
    otra.fechaPago = hoy.addDays(-1);
    const std::vector<multa::Rechazo> f = verificarMulta(db(), key, otra, true);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].message(), QStringLiteral("La fecha de pago no puede ser anterior a la fecha del dia."));
    EXPECT_EQ(f[0].campo(), multa::Campo::FechaPago);
    EXPECT_EQ(f[1].message(), QStringLiteral("Ya existe declarada una multa con los valores ingresados."));
    EXPECT_EQ(f[1].campo(), std::nullopt); // the whole fine
    // Editing compares only the date.
    EXPECT_EQ(verificarMulta(db(), key, otra, false).size(), 1u);

    // A different resolution is another fine to this check (the key refuses it later);
    // a quote in a typed value is only a value.
    otra.fechaPago = hoy;
    otra.nroRes = QStringLiteral("99");
    EXPECT_TRUE(verificarMulta(db(), key, otra, true).empty());
    otra.expediente = {QStringLiteral("1'"), {}, {}, {}, {}};
    EXPECT_TRUE(verificarMulta(db(), key, otra, true).empty());
}

TEST_F(Multas, UnaMultaPorTipoYDatosGuardados)
{
    // Box 1 is stored as caract, and empty boxes 2 and 5 and the empty resolution are stored as
    // NULL. doble is stored as "00". multaDeFila rebuilds the Multa from the row.
    Multa m = conExpediente(multa(2, QStringLiteral("1.234,5")),
                            {QStringLiteral("12"), QString(), QStringLiteral("4567"), QStringLiteral("2006")});
    guardarMulta(db(), key, m, true);
    const Rows r = cargoMultas(db(), key);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].text(u"cuit"), test::kCuitMultas);
    EXPECT_EQ(r[0].number(u"importe"), 1234.5);
    EXPECT_EQ(r[0].integer(u"caract"), 12);
    EXPECT_TRUE(r[0].isNull(u"tipoExp"));
    EXPECT_TRUE(r[0].isNull(u"alcance"));
    EXPECT_TRUE(r[0].isNull(u"nroRes"));
    EXPECT_EQ(r[0].text(u"doble"), QStringLiteral("00"));
    const Multa leida = multaDeFila(r[0]);
    EXPECT_EQ(leida.importe, Importe::deDecimos(12345));
    EXPECT_EQ(leida.fechaPago, m.fechaPago);
    EXPECT_EQ(leida.expediente[2], QStringLiteral("4567"));

    // A second fine of the same type, added or reached by editing another one.
    try {
        guardarMulta(db(), key, multa(2, QStringLiteral("5")), true);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("La multa ya se encuentra cargada para este período."));
    }
    guardarMulta(db(), key, multa(1, QStringLiteral("5")), true);
    try {
        guardarMulta(db(), key, multa(2, QStringLiteral("5")), false, 1);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("La multa ya se encuentra cargada para este período."));
    }
    EXPECT_EQ(cargoMultas(db(), key).size(), 2u);
    // The refused edit left the type 1 fine untouched: 5 is 50 tenths.
    EXPECT_EQ(leoMulta(db(), key, 1)->importe, Importe::deDecimos(50));

    // Editing rewrites the row of its old type.
    guardarMulta(db(), key, multa(3, QStringLiteral("7,5")), false, 1);
    // The type 1 row is gone, and its values now live under type 3 with 7,5, that is 75 tenths.
    EXPECT_FALSE(leoMulta(db(), key, 1));
    EXPECT_EQ(leoMulta(db(), key, 3)->importe, Importe::deDecimos(75));

    // eliminoMulta returns true only when a row was removed, so the second call on the same type
    // returns false.
    EXPECT_TRUE(eliminoMulta(db(), key, 3));
    EXPECT_FALSE(eliminoMulta(db(), key, 3));
    EXPECT_EQ(cargoMultas(db(), key).size(), 1u);
}

TEST_F(Multas, SoloEnDeclaracionesDeMultas)
{
    // A key for 2007 matches no stored declaration and throws. Once a row with Dj_TipoDJ 1 is
    // inserted for 2006-1, a key of type 1 finds it, and the error is about its type rather than
    // its absence.
    EXPECT_NO_THROW(verificoDeclaracionMultas(db(), key));
    DeclarationKey otra = key;
    otra.anio = 2007;
    EXPECT_THROW(verificoDeclaracionMultas(db(), otra), Error);
    db().execute(QStringLiteral("INSERT INTO ddjj (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                                "Dj_Generada) VALUES (?, 'C', 1, 0, 0, 2006, 1, 'No')"),
                 {test::kCuitMultas});
    otra = key;
    otra.tipo = 1;
    try {
        verificoDeclaracionMultas(db(), otra);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Las multas se cargan en una declaración jurada de tipo Pago de multas."));
    }
}

TEST_F(Multas, OrdenDeLaGrilla)
{
    guardarMulta(db(), key, multa(1, QStringLiteral("300")), true);
    guardarMulta(db(), key, multa(2, QStringLiteral("100")), true);
    guardarMulta(db(), key, multa(3, QStringLiteral("200")), true);
    // The third argument of cargoMultas picks the order. 1 sorts by type ascending and -1
    // descending. With these amounts (type 1: 300, 2: 100, 3: 200), 5 yields the amounts'
    // ascending order.
    auto tipos = [&](int orden) {
        QList<int> r;
        for (const Row& f : cargoMultas(db(), key, orden))
            r << int(f.integer(u"Tipo"));
        return r;
    };
    EXPECT_EQ(tipos(1), (QList<int>{1, 2, 3}));
    EXPECT_EQ(tipos(-1), (QList<int>{3, 2, 1}));
    EXPECT_EQ(tipos(5), (QList<int>{2, 3, 1}));
}

} // namespace
