/*
 * Exercises how an agent's activity and signer are saved and read back. Each test builds a fresh
 * TestHost, starts a session for kCuit, calls guardoActividad or guardoAgente, and then checks
 * both the in-memory s.agent and what leoAgente reads from s.db.aplicacion. The parameterised
 * Signer suite runs every kSigners case through guardoAgente. It expects either the stored signer,
 * or the exact Error message and field with nothing stored. The remaining tests cover the activity
 * used when none is chosen, a second save rewriting the same rows, and a failed save leaving the
 * earlier activity and signer in place.
 */
#include "Fixture.h"

using namespace velda;
using namespace velda::test;

namespace {

// On a fresh host no formal data or signer exists, so completo() is false and the activity reads
// back as an empty string.
TEST(Agent, FirstRunHasNothing)
{
    TestHost host;
    Session& s = host.start(kCuit);
    const DatosAgente d = leoAgente(s.db.aplicacion, kCuit);
    EXPECT_FALSE(d.tieneFormales);
    EXPECT_FALSE(d.firmante.has_value());
    EXPECT_FALSE(d.completo());
    EXPECT_EQ(QString(), d.actividad);
}

// guardoActividad changes both s.agent and the stored row, but with no signer the agent's data
// still counts as incomplete.
TEST(Agent, ActivityAloneKeepsDataIncomplete)
{
    TestHost host;
    Session& s = host.start(kCuit);
    guardoActividad(s.db, s.agent, QStringLiteral("C"));
    EXPECT_EQ(QStringLiteral("C"), s.agent.actividad);
    const DatosAgente d = leoAgente(s.db.aplicacion, kCuit);
    EXPECT_EQ(QStringLiteral("C"), d.actividad);
    EXPECT_FALSE(d.completo());
}

// One row of the signer table. When the input is refused, message and field are what the thrown
// Error must carry. When message is empty, stored is the document number as it must read back; a
// CUIT comes back hyphenated, for example 20123456786 becomes 20-12345678-6.
struct SignerCase {
    const char* name;
    Firmante firmante;
    QString message; // empty: accepted
    std::optional<firmante::Campo> field;
    QString stored; // Fir_NroDocume when accepted
};
// Shown by its name in the test log, not as raw bytes.
void PrintTo(const SignerCase& c, std::ostream* os)
{
    *os << c.name;
}

// The refusals show the order in which the checks run. caracterInexistente also has no document
// type, yet its expected message is the role's, so the role is checked before the type.
// pasaporteConComillas is accepted, and its quotes and SQL text must come back unchanged.
const SignerCase kSigners[] = {
    {"todoVacio", {}, QStringLiteral("Debe Ingresar los datos del Firmante"), firmante::Campo::Nombre, {}},
    {"nombreEnBlanco",
     {QStringLiteral("   "), 1, 4, QStringLiteral("12345678"), {}},
     QStringLiteral("Debe Ingresar los datos del Firmante"),
     firmante::Campo::Nombre,
     {}},
    {"sinCaracter",
     {QStringLiteral("PEREZ"), std::nullopt, 4, QStringLiteral("12345678"), {}},
     QStringLiteral("Debe Ingresar en Caracter de "),
     firmante::Campo::Caracter,
     {}},
    {"caracterInexistente",
     {QStringLiteral("PEREZ"), 99, std::nullopt, {}, {}},
     QStringLiteral("Debe Ingresar en Caracter de "),
     firmante::Campo::Caracter,
     {}},
    {"sinTipo",
     {QStringLiteral("PEREZ"), 1, std::nullopt, {}, {}},
     QStringLiteral("Debe Ingresar el Tipo de Documento "),
     firmante::Campo::TipoDoc,
     {}},
    {"tipoInexistente",
     {QStringLiteral("PEREZ"), 1, 77, QStringLiteral("1"), {}},
     QStringLiteral("Debe Ingresar el Tipo de Documento "),
     firmante::Campo::TipoDoc,
     {}},
    {"sinNumeroCuit",
     {QStringLiteral("PEREZ"), 1, 1, {}, {}},
     QStringLiteral("Debe Ingresar el Número de Documento "),
     firmante::Campo::NroDoc,
     {}},
    {"sinNumeroDni",
     {QStringLiteral("PEREZ"), 1, 4, QStringLiteral("  "), {}},
     QStringLiteral("Debe Ingresar el Número de Documento "),
     firmante::Campo::NroDoc,
     {}},
    {"cuitIncorrecto",
     {QStringLiteral("PEREZ"), 1, 1, QStringLiteral("20123456780"), {}},
     QStringLiteral("El número de documento ingresado es incorrecto."),
     firmante::Campo::NroDoc,
     {}},
    {"dniConLetras",
     {QStringLiteral("PEREZ"), 1, 4, QStringLiteral("12A45678"), {}},
     QStringLiteral("El número de documento ingresado es incorrecto."),
     firmante::Campo::NroDoc,
     {}},
    {"dniLargo",
     {QStringLiteral("PEREZ"), 1, 4, QStringLiteral("123456789"), {}},
     QStringLiteral("El número de documento ingresado es incorrecto."),
     firmante::Campo::NroDoc,
     {}},
    {"cuitConGuiones", {QStringLiteral("PEREZ"), 1, 1, QStringLiteral("20-12345678-6"), {}}, {}, {}, QStringLiteral("20-12345678-6")},
    {"cuitSinGuiones", {QStringLiteral("PEREZ"), 1, 1, QStringLiteral("20123456786"), {}}, {}, {}, QStringLiteral("20-12345678-6")},
    {"dni", {QStringLiteral("PEREZ"), 1, 4, QStringLiteral("12345678"), {}}, {}, {}, QStringLiteral("12345678")},
    {"pasaporteConComillas",
     {QStringLiteral("O'HARA'); DELETE FROM ddjj;--"), 4, 7, QStringLiteral("A'1;--"), QStringLiteral("x@y.com")},
     {},
     {},
     QStringLiteral("A'1;--")},
};

class Signer : public ::testing::TestWithParam<SignerCase> {
protected:
    TestHost host_;
};

// A case either returns, in which case its message must be empty and the signer must read back as
// expected, or throws Error, whose message and field must match. On refusal neither
// s.agent.actividad nor the stored formal data may have changed.
TEST_P(Signer, ChecksInOrderThenStores)
{
    const SignerCase& c = GetParam();
    Session& s = host_.start(kCuit);
    try {
        guardoAgente(s, QStringLiteral("C"), c.firmante);
        EXPECT_EQ(QString(), c.message) << "accepted";
        const DatosAgente d = leoAgente(s.db.aplicacion, kCuit);
        ASSERT_TRUE(d.firmante.has_value());
        EXPECT_EQ(c.firmante.nombre.toUpper(), d.firmante->nombre); // as the name filter leaves it
        // stored rather than the input, because a CUIT typed without hyphens (cuitSinGuiones) is
        // stored with them.
        EXPECT_EQ(c.stored, d.firmante->nroDoc);
        EXPECT_EQ(c.firmante.email, d.firmante->email);
        EXPECT_EQ(c.firmante.caracter, d.firmante->caracter);
        EXPECT_EQ(c.firmante.tipoDoc, d.firmante->tipoDoc);
        EXPECT_TRUE(d.completo());
        EXPECT_EQ(QStringLiteral("C"), s.agent.actividad);
    } catch (const Error& e) {
        EXPECT_EQ(c.message, e.message());
        EXPECT_EQ(c.field, campoDe<firmante::Campo>(e));
        EXPECT_EQ(QString(), s.agent.actividad);
        EXPECT_FALSE(leoAgente(s.db.aplicacion, kCuit).tieneFormales);
    }
}

// The generator turns each case's name into the test's name, for example
// Agent/Signer.ChecksInOrderThenStores/dni.
INSTANTIATE_TEST_SUITE_P(Agent, Signer, ::testing::ValuesIn(kSigners), [](const auto& info) { return std::string(info.param.name); });

// An empty activity choice is saved as E, both in the session and in the database.
TEST(Agent, NoChoiceStoresE)
{
    TestHost host;
    Session& s = host.start(kCuit);
    guardoAgente(s, QString(), Firmante{QStringLiteral("PEREZ"), 1, 4, QStringLiteral("1234"), {}});
    EXPECT_EQ(QStringLiteral("E"), s.agent.actividad);
    EXPECT_EQ(QStringLiteral("E"), leoAgente(s.db.aplicacion, kCuit).actividad);
}

// The second save must overwrite the single DatosFormales and DatosFirmante rows instead of adding
// new ones. Its CUIT 20123456786 reads back as 20-12345678-6.
TEST(Agent, SecondSaveUpdatesOneRowEach)
{
    TestHost host;
    Session& s = host.start(kCuit);
    guardoAgente(s, QStringLiteral("C"), Firmante{QStringLiteral("PEREZ"), 1, 4, QStringLiteral("1234"), {}});
    guardoAgente(s, QStringLiteral("E"), Firmante{QStringLiteral("GOMEZ"), 2, 1, QStringLiteral("20123456786"), {}});
    EXPECT_EQ(1, s.db.aplicacion.scalar(QStringLiteral("SELECT count(*) FROM DatosFormales")).toInt());
    EXPECT_EQ(1, s.db.aplicacion.scalar(QStringLiteral("SELECT count(*) FROM DatosFirmante")).toInt());
    const DatosAgente d = leoAgente(s.db.aplicacion, kCuit);
    EXPECT_EQ(QStringLiteral("E"), d.actividad);
    EXPECT_EQ(QStringLiteral("GOMEZ"), d.firmante->nombre);
    EXPECT_EQ(QStringLiteral("20-12345678-6"), d.firmante->nroDoc);
}

// The first save sets a known good state. The second must throw, and afterwards the activity and
// the signer must still be those of the first save, both in the session and as read back.
TEST(Agent, FailedSaveKeepsActivity)
{
    TestHost host;
    Session& s = host.start(kCuit);
    guardoAgente(s, QStringLiteral("C"), Firmante{QStringLiteral("PEREZ"), 1, 4, QStringLiteral("1234"), {}});
    // The name passes the checks but the engine refuses it (31 characters), after DatosFormales was written.
    EXPECT_THROW(guardoAgente(s, QStringLiteral("E"), Firmante{QString(31, u'A'), 1, 4, QStringLiteral("1234"), {}}), Error);
    EXPECT_EQ(QStringLiteral("C"), s.agent.actividad);
    const DatosAgente d = leoAgente(s.db.aplicacion, kCuit);
    EXPECT_EQ(QStringLiteral("C"), d.actividad);
    EXPECT_EQ(QStringLiteral("PEREZ"), d.firmante->nombre);
}

} // namespace
