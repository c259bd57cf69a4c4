#pragma once

#include "data/T_DmModeloDataset.h"

#include <functional>

class TADOStoredProc;
class TDataSource;

/// Cash movements: every money operation writes one in the operator's open opening; a
/// reversal is the only change a movement ever gets.
class TDmCaixaMovimentacao : public T_DmModeloDataset
{
    Q_OBJECT

public:
    explicit TDmCaixaMovimentacao(QObject* parent = nullptr, T_DmModeloConexao* conexao = nullptr);

    TADOStoredProc* SpCaixaMovimentacaoGravar;
    TADOStoredProc* SpCaixaMovimentacaoEstornar;

    /// A new movement in the opening; returns its IdCaixaMovimentacao.
    int GravarMovimentacao(int IdCaixaAbertura, const QString& Observacao = {});
    void VincularAbertura(TDataSource* Mestre);
    void EstornarMovimentacao(int IdCaixaMovimentacao, int IdUsuarioEstorno, int IdUsuarioAutorizacaoEstorno);

    /// The supervisor's authorisation of a reversal: true when given, with the authorising
    /// user and the justification typed.
    bool AutorizarEstorno(int& IdUsuarioAutorizacao, QString& Justificativa);
    /// Prints the movement's receipt without showing it (compact: no credit postings).
    static void ImprimirComprovante(int IdCaixaMovimentacao, bool Compacto);

    /// Asks an operator holding IdFuncionalidade, with Mensagem as the reasons, to authorise.
    using TAutorizador = std::function<bool(
        int IdFuncionalidade, const QString& Mensagem, QString& Justificativa, int& IdUsuarioAutorizador)>;
    using TImpressoraComprovante = std::function<void(int IdCaixaMovimentacao, bool Compacto)>;
    /// Start-up installs the authorisation dialog and the cash receipt window; tests their stand-ins.
    static void RegistrarAutorizador(TAutorizador autorizador);
    static void RegistrarImpressoraComprovante(TImpressoraComprovante impressora);

    static const QString MensagemAutorizacaoEstorno;
};
