#include "Cli.h"

namespace velda::cli {

void registerFineCommands(Commands&) {}

} // namespace velda::cli
