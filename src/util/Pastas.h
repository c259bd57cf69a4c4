#pragma once

#include <QString>

/// The program's folder: where Conexao.xml, TALU.INI, Cache/ and Relatórios/ live.
/// KELVORA_HOME overrides it (tests, several profiles on one machine).
/// The result always ends with a '/'.
QString PastaAplicacao();
