/*
 * Connects the report catalogue to the hooks that other layers expose. The cash reports and the
 * consumption receipt each run a stored report by code through a new TDmRelatorioGeral. Register
 * windows open their F10 menu through MenuRelatorios::Abrir. The script engine gets three session
 * variables and the Kelvora functions. The browser window is registered under its menu action.
 */
#include "reports/RegistroRelatorios.h"

#include "access/TDmControleAcesso2.h"
#include "cash/RelatorioCaixa.h"
#include "counter/TDmLancamentoConsumo.h"
#include "reports/FuncoesScriptKelvora.h"
#include "reports/MenuRelatorios.h"
#include "reports/TDmRelatorioGeral.h"
#include "reports/TFrmRelatorioGeral.h"
#include "reports/engine/RegistroScript.h"
#include "ui/RegistroJanelas.h"
#include "ui/T_FrmModeloCadastroToolbar.h"

namespace {

void RegistrarVariaveis()
{
    const QString categoria = QStringLiteral(" Variáveis Kelvora");
    RegistroScript::RegistrarVariavel(
        { QStringLiteral("CABECALHO"), categoria, QStringLiteral("Cabeçalho personalizado da cantina."), [] {
             // Each getter runs when a script reads the variable, so it sees the operator of that
             // moment; without DmControleAcesso2 it yields an empty text or 0 instead of
             // dereferencing null.
             return QVariant(DmControleAcesso2
                     ? DmControleAcesso2->Operador.ParametroSessao.CabecalhoPersonalizado
                     : QString());
         } });
    RegistroScript::RegistrarVariavel(
        { QStringLiteral("IDUSUARIO"), categoria, QStringLiteral("Usuário que está usando o sistema."), [] {
             return QVariant(DmControleAcesso2 ? DmControleAcesso2->Operador.IdUsuario : 0);
         } });
    RegistroScript::RegistrarVariavel({ QStringLiteral("IDCANTINA"), categoria,
        QStringLiteral("Cantina escolhida na entrada do sistema."), [] {
            return QVariant(DmControleAcesso2 ? DmControleAcesso2->Operador.ParametroSessao.IdCantina : 0);
        } });
}

} // namespace

void RegistrarRelatorios()
{
    RelatorioCaixa::Registrar([](const QString& NomeRelatorio, const TLista& Parametros) {
        TDmRelatorioGeral relatorios;
        relatorios.Executar(NomeRelatorio, Parametros);
    });
    // The receipt is the stored report with the fixed code "ComprovanteDeConsumo", run with the
    // consumption id as its only parameter, IdLancamentoConsumo.
    TDmLancamentoConsumo::RegistrarImpressoraRelatorio([](int IdLancamentoConsumo) {
        TLista parametros;
        parametros.Add(QStringLiteral("IdLancamentoConsumo"), IdLancamentoConsumo);
        TDmRelatorioGeral relatorios;
        relatorios.Executar(QStringLiteral("ComprovanteDeConsumo"), parametros);
    });
    T_FrmModeloCadastroToolbar::DefinirExecutorRelatorios(&MenuRelatorios::Abrir);
    RegistrarVariaveis();
    FuncoesScriptKelvora::Registrar();
    RegistroJanelas::Registrar<TFrmRelatorioGeral>(QStringLiteral("actUtilitariosRelatorio"));
}
