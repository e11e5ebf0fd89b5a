/*
 * Runs the "import" command, which reads a sales or works file into a declaration and stores it
 * only with --commit. Exit codes keep errors apart: 2 for option and file problems, 1 when the
 * stores or the importer cannot be set up or the file fails verification, and 0 when it passes.
 * ProgresoCli sends the importer's progress to the progress line and its warnings and errors to
 * the error stream. The result log then goes to standard output, or to --log as CP1252.
 */
#include "Cli.h"

#include "declarations/Declaraciones.h"
#include "details/Detalle.h"
#include "import/Importacion.h"
#include "store/Error.h"
#include "store/OutputFile.h"

namespace velda::cli {

namespace {

using namespace velda::importacion;

// The three exit codes the command's summary promises: 0 verified, 1 not verified, 2 usage or
// input/output error.
constexpr int kVerificado = 0;
constexpr int kNoVerificado = 1;
constexpr int kUsoOEntradaSalida = 2;

// Progress now and then (where progress is shown), the reading's boxes as lines on the error stream.
class ProgresoCli : public Progreso {
public:
    explicit ProgresoCli(Context& ctx) : ctx_(ctx) {}
    // Only "reading record N" states are shown, and only when N is a multiple of 10000, so record
    // 20000 is shown and 20001 is not. Every other state is dropped.
    void estado(const QString& texto) override
    {
        if (texto.startsWith(importacion::kLeyendoRegistro) && texto.mid(importacion::kLeyendoRegistro.size()).toLongLong() % 10000 == 0)
            ctx_.progress(texto);
    }
    // Newlines in a warning are flattened to spaces, so each warning takes one line on the error
    // stream.
    void aviso(const QString& texto) override { linea(QString(texto).replace(u'\n', u' ')); }
    void error(const QString& texto) override { linea(texto); }

private:
    // Ends the progress line first, so the message does not continue it, and flushes so the
    // message appears at once.
    void linea(const QString& texto)
    {
        ctx_.endProgress();
        ctx_.err << texto << "\n";
        ctx_.err.flush();
    }
    Context& ctx_;
};

int runImport(Context& ctx, const Options& opt)
{
    std::unique_ptr<Importador> imp;
    std::unique_ptr<Entrada> entrada;
    // Fixed width is the default. The delimiter is used only when --delimiter switches the file to
    // delimited.
    TipoArchivo tipo = TipoArchivo::AnchoFijo;
    QChar delim = u';';
    QString archivo, salida;
    bool confirmar = false;
    DeclarationKey k;
    int tipoReg = 0;
    // The log file is made before anything is read or stored: one that cannot be made stops the import first.
    std::unique_ptr<OutputFile> log;
    try {
        entrada = std::make_unique<Entrada>(opt.value(QStringLiteral("file")));
        archivo = entrada->archivo();
        salida = opt.value(QStringLiteral("log"), {});
        confirmar = opt.has(QStringLiteral("commit"));
        if (opt.has(QStringLiteral("delimiter"))) {
            tipo = TipoArchivo::Delimitado;
            delim = delimitadorDeOpcion(opt.value(QStringLiteral("delimiter")));
        }
        if (!salida.isEmpty())
            exijoSobrescribir(opt, salida);
        // problemaArchivo returns a message when the file cannot be used, and that is reported as
        // file-not-found with exit 2.
        if (const auto m = problemaArchivo(archivo))
            throw Error(err::FileNotFound, *m);

        k = declaracionDeOpciones(ctx, opt);
        // The activity fixes the record type, as the screen that opens the import does.
        tipoReg = detalle::tipoDomicilio(detalle::tipoPorActividad(k.actividad));
        // A real path gets its OutputFile now, before reading. "-" is written later through
        // escriboSalida.
        if (!salida.isEmpty() && !esEstandar(salida))
            log = std::make_unique<OutputFile>(salida);
    } catch (const Error& e) {
        ctx.err << e.message() << "\n";
        return kUsoOEntradaSalida;
    }
    try {
        // A declaration that takes no records refuses the import: nothing is read.
        Connections& db = ctx.start();
        // Building the importer can throw, and it does so for a declaration that takes no records.
        // Such failures exit with 1, not 2.
        imp = std::make_unique<Importador>(db.aplicacion, db.sistema, k, tipoReg);
    } catch (const Error& e) {
        ctx.err << e.message() << "\n";
        return kNoVerificado;
    }

    ProgresoCli progreso(ctx);
    const FinLectura fin = imp->leo(archivo, tipo, delim, &progreso);
    // A verified read maps to 0, a file error to 2, and anything else to 1.
    int rc = fin == FinLectura::Verificado ? kVerificado : fin == FinLectura::ErrorArchivo ? kUsoOEntradaSalida : kNoVerificado;
    bool importado = false;
    // Records are stored only when the whole file verified and --commit was given.
    if (rc == kVerificado && confirmar) {
        try {
            imp->confirmo(&progreso);
            importado = true;
        } catch (const Error& e) {
            ctx.err << e.message() << "\n";
            rc = kNoVerificado;
        }
    }

    ctx.endProgress();
    if (salida.isEmpty()) {
        // Without --log, the log is printed with CR LF turned into LF.
        ctx.out << QString(imp->log()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << "\n";
        return rc;
    }
    try {
        if (log) {
            // The log is written as CP1252 and committed only after the full write.
            log->write(aCp1252(imp->log()));
            log->commit();
        } else {
            // With "-" the log reaches standard output through escriboSalida and guardoLog.
            escriboSalida(ctx, salida, [&](const QString& f) { guardoLog(f, imp->log()); });
        }
    } catch (const Error& e) {
        // What is stored stays stored, and is reported so.
        if (importado) {
            ctx.err << QStringLiteral("Aviso: los registros se importaron, pero no se pudo escribir el resultado. ") << e.message() << "\n";
            return rc;
        }
        ctx.err << e.message() << "\n";
        return kUsoOEntradaSalida;
    }
    return rc;
}

} // namespace

// Adds "import" to the command table with its summary, usage, handler and the declaration options
// plus its own.
void registerImportCommands(Commands& commands)
{
    commands[QStringLiteral("import")] = {
        QStringLiteral("Verifica un archivo de ventas u obras (según la actividad del agente) y, con --commit, lo importa "
                       "a la declaración. Sale con 0 si el archivo se verificó (e importó), 1 si no, 2 ante un error de uso o de archivo."),
        QStringLiteral("import --year AÑO --period 1|2|3 [--type TIPO] [--rectif N] --file ARCHIVO [--delimiter ;|,|''|!] [--commit] "
                       "[--log SALIDA] [--overwrite]"),
        runImport,
        kOpcionesDeclaracion +
            QStringLiteral("  --file ARCHIVO     el archivo a importar, en código de página 1252; - es la entrada estándar\n"
                           "  --delimiter C      el separador de campos: ; , '' (el apóstrofo) o !; sin ella, el archivo es de "
                           "ancho fijo (velda-cli report disimp muestra los diseños)\n"
                           "  --commit           importa los registros cuando el archivo entero se verificó; sin ella no se escribe "
                           "nada en la declaración\n"
                           "  --log SALIDA       el resultado va a SALIDA (código de página 1252, CR LF; - es la salida estándar); "
                           "sin ella, a la salida estándar\n"
                           "  --overwrite        reemplaza SALIDA si existe; sin ella, un SALIDA existente se rechaza\n")};
}

} // namespace velda::cli
