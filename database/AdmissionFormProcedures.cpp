// The procedures that the admission windows and their charge lines call.

#include "Procedures.h"

void RegisterAdmissionFormProcedures()
{
    // Stock used for a patient: the quantity (negative when given back) leaves the stock room and the item's
    // quantity on hand. The arguments come by position: item, admission, quantity, user, stock room.
    RegisterStoredProcedure("Inventory_RecordUsage", [](TProcContext &ctx) {
        const int item = ctx.Integer("@CodesetPK");
        const int quantity = ctx.Integer("@Quantity");
        if (ctx.IsNull("@CodesetPK") || quantity == 0) return;
        if (!ctx.IsNull("@StockRoomPK")) {
            const int room = ctx.Integer("@StockRoomPK");
            const TParamValues key{{"R", room}, {"C", item}};
            if (!ctx.Scalar("SELECT 1 FROM StockRoomLevel WHERE StockRoomPK = :R AND CodesetPK = :C", key).isValid())
                ctx.ExecSQL("INSERT INTO StockRoomLevel (StockRoomPK, CodesetPK, Quantity) VALUES (:R, :C, 0)", key);
            ctx.ExecSQL("UPDATE StockRoomLevel SET Quantity = COALESCE(Quantity, 0) - :Q "
                        "WHERE StockRoomPK = :R AND CodesetPK = :C",
                        {{"Q", quantity}, {"R", room}, {"C", item}});
        }
        ctx.ExecSQL("UPDATE CODESET SET QuantityOnHand = COALESCE(QuantityOnHand, 0) - :Q WHERE CodeSetPK = :C",
                    {{"Q", quantity}, {"C", item}});
    });
}
