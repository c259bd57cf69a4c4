/*
 * Fills a fresh settings struct from the printer section of the INI file found by CaminhoTaluIni,
 * one key per member.
 */
#include "cash/TConfiguracoesImpressora.h"

#include "util/TaluIni.h"

TConfiguracoesImpressora TConfiguracoesImpressora::Ler()
{
    // One file read for all the keys: the printer reads its settings once, at creation.
    const TArquivoIni ini(CaminhoTaluIni());
    const QString secao = QStringLiteral("ImpressoraMatricial");
    TConfiguracoesImpressora c;
    // Each read falls back on the member's current value, which here is still the struct's
    // initializer, so a missing key leaves it as declared.
    c.Driver = ini.LerTexto(secao, QStringLiteral("Driver"), c.Driver);
    c.Porta = ini.LerTexto(secao, QStringLiteral("Porta"), c.Porta);
    c.Matricial = ini.LerInteiro(secao, QStringLiteral("Matricial"), c.Matricial);
    c.MargemEsquerda = ini.LerInteiro(secao, QStringLiteral("MargemEsquerda"), c.MargemEsquerda);
    c.NumeroDriver = ini.LerInteiro(secao, QStringLiteral("NumeroDriver"), c.NumeroDriver);
    c.Colunas = ini.LerInteiro(secao, QStringLiteral("Colunas"), c.Colunas);
    c.PularLinhas = ini.LerInteiro(secao, QStringLiteral("PularLinhas"), c.PularLinhas);
    return c;
}
