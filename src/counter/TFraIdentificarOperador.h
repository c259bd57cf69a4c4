#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class TDataSet;
class TDataSource;
class TDBText;
class TDmUsuario;
class T_DmModeloConexao;

/// Turns a user code or login into the operator who serves: one who may deliver products
/// (functionality 29) and is linked to the current canteen. The identified operator is the
/// current row of the user module's dts (IdUsuario > 0), until that dataset is closed.
class TFraIdentificarOperador : public QWidget
{
    Q_OBJECT

public:
    /// The right an operator needs to serve here ("Movimentação / Entrega de produto ").
    static constexpr int FuncionalidadeEntregaProduto = 29;

    explicit TFraIdentificarOperador(QWidget* parent = nullptr);

    /// Creates the user module on the connection (nullptr: the program's) and binds the login
    /// label. Runs once, when the embedding window is created, before anything else.
    void Iniciar_DataModules(T_DmModeloConexao* Conexao = nullptr);
    /// Readies the frame for input: no operator shown, focus in the edit.
    void Preparar();

    /// The identified operator (IdUsuario, Login, NomeUsuario), when open with a row.
    TDataSet* Operador() const;

    QLabel* lblCodigoLoginOperador;
    QLineEdit* edtCodigoLoginOperador;
    QLabel* lblLogin;
    TDBText* DBText1;
    TDataSource* DataSourceUsuario;

    TDmUsuario* DmUsuario = nullptr;

signals:
    /// Enter was handled in the edit; the embedding window chains its own handling here.
    void EnterProcessado();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void IdentificarTexto();
    void AbrirUsuario(int IdUsuario);
    bool OperadorPermitido(int IdUsuario);
};
