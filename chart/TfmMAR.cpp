#include "TfmMAR.h"

TfmMAR::TfmMAR(QWidget *AOwner, int AAdmissionPK) : QWidget(AOwner), FAdmissionPK(AAdmissionPK)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("MAR");
}
