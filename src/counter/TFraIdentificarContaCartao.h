#pragma once

#include <QWidget>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class TDataSet;
class TDataSource;
class TDBMemo;
class TDBText;
class TDmCartaoRotativo;
class TDmCliente;
class TDmConta;
class TFraDBImage;
class T_DmModeloConexao;

/// Turns what the operator types (a card number, or part of a client's name or login) into
/// one identified account, and shows its card, description, balance, what may still be
/// consumed today, the client's photo and remarks. The identified account is the current
/// row of Identificacao(); an unknown card leaves it open and empty.
class TFraIdentificarContaCartao : public QWidget
{
    Q_OBJECT

public:
    explicit TFraIdentificarContaCartao(QWidget* parent = nullptr);

    /// Creates the frame's data modules on the connection (nullptr: the program's) and binds
    /// the controls. Runs once, when the embedding window is created, before anything else.
    void Iniciar_DataModules(T_DmModeloConexao* Conexao = nullptr);
    /// Readies the frame for input (focus in the edit).
    void Preparar();

    /// The identification rowset: IdConta, NumeroCartaoUtilizado, SaldoAtual, IdCliente,
    /// ClienteTipo_StPermiteSaldoNegativo, StAtendenteDeveReterCartaoRotativo...
    TDataSet* Identificacao() const;
    /// The rotating card search of the last numeric entry (left open for the window).
    TDataSet* CartaoRotativoPesquisa() const;

    QGroupBox* GroupBoxDadosConta;
    QLabel* lblNumeroNomeCartao;
    QLineEdit* edtNumeroNomeCartao;
    QLabel* lblNumeroCartao;
    TDBText* DBTextNumeroCartao;
    QLabel* lblDescricaoConta;
    TDBText* DBTextDescricaoConta;
    QLabel* lblSaldoAtual;
    TDBText* DBTextSaldoAtual;
    QLabel* lblRestanteConsumoHoje;
    TDBText* DBTextRestanteConsumoHoje;
    TFraDBImage* FraDBImageFoto;
    QLabel* lblObservacoes;
    TDBMemo* DBMemoObservacoes;
    TDataSource* DataSourceIdentificacao;

    TDmConta* DmConta = nullptr;
    TDmCliente* DmCliente = nullptr;
    TDmCartaoRotativo* DmCartaoRotativo = nullptr;

signals:
    /// Enter was handled in the edit (the identification, if any, is done); the embedding
    /// window chains its own handling here.
    void EnterProcessado();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void IdentificarTexto();
    /// The permanent card of the client current in the client search; none when it has none.
    std::optional<int> CartaoDoCliente() const;
    void Identificar(std::optional<int> NumeroCartao);
    void AtualizarBarraObservacoes();
};
