#include "Cli.h"

#include "declarations/Declaraciones.h"
#include "details/Detalle.h"
#include "import/Importacion.h"
#include "store/Error.h"

namespace velda::cli {

namespace {

using namespace velda::importacion;

constexpr int kVerificado = 0;
constexpr int kNoVerificado = 1;
constexpr int kUsoOEntradaSalida = 2;

// Progress on stderr now and then, the reading's boxes as lines there too.
class ProgresoCli : public Progreso {
public:
    explicit ProgresoCli(QTextStream& err) : err_(err) {}
    void estado(const QString& texto) override
    {
        if (texto.startsWith(QStringLiteral("Leyendo Registro ... ")) && texto.mid(21).toLongLong() % 10000 == 0) {
            err_ << texto << "\n";
            err_.flush();
        }
    }
    void aviso(const QString& texto) override
    {
        err_ << QString(texto).replace(u'\n', u' ') << "\n";
        err_.flush();
    }
    void error(const QString& texto) override
    {
        err_ << texto << "\n";
        err_.flush();
    }

private:
    QTextStream& err_;
};

int runImport(Context& ctx, const Options& opt)
{
    std::unique_ptr<Importador> imp;
    TipoArchivo tipo = TipoArchivo::AnchoFijo;
    QChar delim = u';';
    QString archivo, salida;
    bool confirmar = false;
    DeclarationKey k;
    int tipoReg = 0;
    try {
        archivo = opt.value(QStringLiteral("file"));
        salida = opt.value(QStringLiteral("log"), {});
        confirmar = opt.has(QStringLiteral("commit"));
        if (opt.has(QStringLiteral("delimiter"))) {
            tipo = TipoArchivo::Delimitado;
            delim = delimitadorDeOpcion(opt.value(QStringLiteral("delimiter")));
        }
        if (const auto m = problemaArchivo(archivo))
            throw Error(err::FileNotFound, *m);

        k = declaracionDeOpciones(ctx, opt, std::nullopt);
        // The activity fixes the record type, as the screen that opens the import does.
        tipoReg = detalle::tipoDomicilio(detalle::tipoPorActividad(k.actividad));
    } catch (const Error& e) {
        ctx.err << e.message() << "\n";
        return kUsoOEntradaSalida;
    }
    try {
        // A declaration that takes no records refuses the import: nothing is read.
        Connections& db = ctx.start();
        imp = std::make_unique<Importador>(db.aplicacion, db.sistema, k, tipoReg);
    } catch (const Error& e) {
        ctx.err << e.message() << "\n";
        return kNoVerificado;
    }

    ProgresoCli progreso(ctx.err);
    const FinLectura fin = imp->leo(archivo, tipo, delim, &progreso);
    int rc = fin == FinLectura::Verificado ? kVerificado : fin == FinLectura::ErrorArchivo ? kUsoOEntradaSalida : kNoVerificado;
    if (rc == kVerificado && confirmar) {
        try {
            imp->confirmo(&progreso);
        } catch (const Error& e) {
            ctx.err << e.message() << "\n";
            rc = kNoVerificado;
        }
    }

    if (salida.isEmpty()) {
        ctx.out << imp->log() << "\n";
    } else {
        try {
            guardoLog(salida, imp->log());
        } catch (const Error& e) {
            ctx.err << e.message() << "\n";
            return kUsoOEntradaSalida;
        }
    }
    return rc;
}

} // namespace

void registerImportCommands(Commands& commands)
{
    commands[QStringLiteral("import")] = {
        QStringLiteral("Verifica un archivo de ventas u obras (según la actividad del agente) y, con --commit, lo importa "
                       "a la declaración. Sale con 0 si el archivo se verificó (e importó), 1 si no, 2 ante un error de uso o de archivo."),
        QStringLiteral("import --year AAAA --period P --type T [--rectif N] --file ARCHIVO [--delimiter ;|,|''|!] [--commit] "
                       "[--log SALIDA]\n"
                       "  sin --delimiter el archivo se lee como de ancho fijo; sin --commit no se escribe nada en la declaración;\n"
                       "  el resultado va a SALIDA (código de página 1252) o a la salida estándar"),
        runImport};
}

} // namespace velda::cli
