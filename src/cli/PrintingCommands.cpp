#include "Cli.h"

namespace velda::cli {

void registerPrintingCommands(Commands&) {}

} // namespace velda::cli
