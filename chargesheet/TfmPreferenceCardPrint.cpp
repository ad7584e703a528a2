#include "TfmPreferenceCardPrint.h"

#include "ClientDataSet.h"
#include "Dialect.h"
#include "TDataServices.h"
#include "TDataSetPipeline.h"

const char *const TfmPreferenceCardPrint::DetailTypes[6] = {"Positioning", "Instruments", "Gloves", "Sutures", "Supplies",
                                                            "Equipment"};

TfmPreferenceCardPrint::TfmPreferenceCardPrint(QWidget *AOwner, int APreferenceCardPK, int ADesignLevel)
    : TfmBaseReportForm(AOwner, ADesignLevel)
{
    FReportName = "PreferenceCard01";
    OpenTemplateItem(GetOneOffFolder(), FReportName);

    cdsCard = new TClientDataSet(MainConnection, this);
    const TDialect d(*MainConnection);
    // The card's own columns, the same in every block.
    const QString card = "SELECT PreferenceCard.Descript, PreferenceCard.Note, "
                         "CASE WHEN PreferenceCard.ProviderPK IS NULL THEN '' ELSE (SELECT "
                         + d.Concat({"PROVIDER.FNAME", "' '", "PROVIDER.LASTORGNAME"})
                         + " FROM PROVIDER WHERE PROVIDER.PROVIDERPK=PreferenceCard.ProviderPK) END Physician, "
                           "CASE WHEN PreferenceCard.Surgery IS NULL THEN '' ELSE (SELECT S.SHORTDESC FROM CODESET S "
                           "WHERE S.CODESETPK=PreferenceCard.Surgery) END Surgery, ";
    // One block per detail type, in print order; rows of any other type are not printed.
    QStringList blocks;
    for (int i = 0; i < 6; ++i)
        blocks << card
                      + "PreferenceCardDetail.DetailType, CODESET.CODEID ItemCode, CODESET.MAINROOMLOCATION Location, "
                        "CODESET.SHORTDESC ItemDescription, PreferenceCardDetail.Qty, PreferenceCardDetail.Comment "
                        "FROM PreferenceCard, PreferenceCardDetail, CODESET "
                        "WHERE PreferenceCard.PreferenceCardPK=PreferenceCardDetail.PreferenceCardPK "
                        "AND PreferenceCardDetail.CodesetPK=CODESET.CODESETPK "
                        "AND PreferenceCard.PreferenceCardPK=:PK" + QString::number(i)
                      + " AND PreferenceCardDetail.DetailType=:DT" + QString::number(i);
    // A card without printable lines still prints its description, physician, procedure and note.
    blocks << card
                  + "NULL DetailType, NULL ItemCode, NULL Location, NULL ItemDescription, NULL Qty, NULL Comment "
                    "FROM PreferenceCard WHERE PreferenceCard.PreferenceCardPK=:PK6 AND NOT EXISTS (SELECT 1 FROM "
                    "PreferenceCardDetail, CODESET WHERE PreferenceCardDetail.PreferenceCardPK=PreferenceCard.PreferenceCardPK "
                    "AND PreferenceCardDetail.CodesetPK=CODESET.CODESETPK AND PreferenceCardDetail.DetailType IN "
                    "(:DT0, :DT1, :DT2, :DT3, :DT4, :DT5))";
    cdsCard->AddField("Descript", ftString, 50);
    cdsCard->AddField("Note", ftMemo, 500);
    cdsCard->AddField("Physician", ftString, 101);
    cdsCard->AddField("Surgery", ftString, 60);
    cdsCard->AddField("DetailType", ftString, 25);
    cdsCard->AddField("ItemCode", ftString, 15);
    cdsCard->AddField("Location", ftString, 100);
    cdsCard->AddField("ItemDescription", ftString, 60);
    cdsCard->AddField("Qty", ftInteger);
    cdsCard->AddField("Comment", ftString, 100);
    cdsCard->SetCommandText(blocks.join(" UNION ALL "));
    cdsCard->ParamByName("PK6").SetAsInteger(APreferenceCardPK);
    for (int i = 0; i < 6; ++i) {
        cdsCard->ParamByName("PK" + QString::number(i)).SetAsInteger(APreferenceCardPK);
        cdsCard->ParamByName("DT" + QString::number(i)).SetAsString(DetailTypes[i]);
    }
    cdsCard->Open();
    SetReportPipeline(std::make_shared<TDataSetPipeline>(*cdsCard));
}
