<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_TW">
<context>
    <name>About</name>
    <message>
        <source>個人記帳簿 %1
按月記錄每天的收入與支出。

本程式是自由軟體，依 GNU 通用公共授權條款第 3 版或（由你選擇）任何更新的版本（GPL-3.0-or-later）發布；不提供任何擔保。

資料夾：%2</source>
        <translation>Personal Ledger %1
Keeps each day&apos;s income and expenses, month by month.

This program is free software, released under the GNU General Public License, version 3 or (at your option) any later version (GPL-3.0-or-later); it comes with no warranty.

Folder: %2</translation>
    </message>
    <message>
        <source>關於個人記帳簿</source>
        <translation>About Personal Ledger</translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <source>在 %1 找不到帳簿。</source>
        <translation>No ledger found in %1.</translation>
    </message>
    <message>
        <source>已匯出 %1 筆資料到 %2。</source>
        <translation>Exported %1 entries to %2.</translation>
    </message>
    <message>
        <source>個人記帳簿</source>
        <translation>Personal Ledger</translation>
    </message>
    <message>
        <source>請用 --help 查看可用的參數。</source>
        <translation>Use --help to see the available options.</translation>
    </message>
    <message>
        <source>另一個視窗似乎已開啟這個資料夾，但沒有回應；仍然開啟新視窗。</source>
        <translation>Another window seems to have this folder open but does not answer; opening a new window anyway.</translation>
    </message>
</context>
<context>
    <name>Backups</name>
    <message>
        <source>無法把備份檔命名為 %1。</source>
        <translation>Cannot name the backup file %1.</translation>
    </message>
    <message>
        <source>無法把 %1 移到 %2。（%3）</source>
        <translation>Cannot move %1 to %2. (%3)</translation>
    </message>
    <message>
        <source>%1（每日備份）</source>
        <translation>%1 (daily backup)</translation>
    </message>
    <message>
        <source>%1（覆蓋前的資料庫）</source>
        <translation>%1 (database before it was overwritten)</translation>
    </message>
    <message>
        <source>%1（還原前的資料庫）</source>
        <translation>%1 (database before a restore)</translation>
    </message>
    <message>
        <source>今天的備份已完成，但無法刪除過期的備份：%1。請檢查 %2 的權限。</source>
        <translation>Today&apos;s backup is done, but old backups could not be deleted: %1. Please check the permissions of %2.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>無法開啟備份 %1，沒有還原，資料庫保持原樣。%2</source>
        <translation>Cannot open the backup %1. Nothing was restored; the database is unchanged. %2</translation>
    </message>
    <message>
        <source>無法讀取備份 %1，沒有還原，資料庫保持原樣。%2</source>
        <translation>Cannot read the backup %1. Nothing was restored; the database is unchanged. %2</translation>
    </message>
    <message>
        <source>另一個執行中的個人記帳簿也開著資料庫 %1，所以沒有還原。請先關閉它再試一次。</source>
        <translation>Another running Personal Ledger has the database %1 open, so nothing was restored. Please close it and try again.</translation>
    </message>
    <message>
        <source>無法建立備份資料夾 %1（可能有同名的檔案，或資料夾是唯讀的）。帳簿本身的資料都在，沒有受到影響；請檢查這個位置。</source>
        <translation>Cannot create the backup folder %1 (a file of the same name may be in the way, or the folder is read-only). The ledger itself is complete and untouched; please check that place.</translation>
    </message>
    <message>
        <source>無法在備份資料夾 %1 寫入備份（它可能不是資料夾、是唯讀的，或磁碟已滿）。帳簿本身的資料都在，沒有受到影響；請檢查這個資料夾。</source>
        <translation>Cannot write a backup in the backup folder %1 (it may not be a folder, may be read-only, or the disk is full). The ledger itself is complete and untouched; please check that folder.</translation>
    </message>
    <message>
        <source>%1（匯入前的資料庫）</source>
        <translation>%1 (database before an import)</translation>
    </message>
    <message>
        <source>還原計畫檔 %1 已損壞，無法判斷還原進行到哪裡。資料庫與備份都沒有變更；請把這個檔案移走後再開啟本程式。</source>
        <translation>The restore plan file %1 is damaged, so it is not clear how far the restore got. Neither the database nor the backups were changed; please move that file away and start the program again.</translation>
    </message>
    <message>
        <source>備份已還原，但無法刪除還原計畫檔 %1。請檢查資料夾的權限。</source>
        <translation>The backup was restored, but the restore plan file %1 could not be deleted. Please check the permissions of the folder.</translation>
    </message>
    <message>
        <source>無法讀取</source>
        <translation>unreadable</translation>
    </message>
    <message>
        <source>%1 筆</source>
        <translation>%1 entries</translation>
    </message>
    <message>
        <source>%1，%2，%3</source>
        <translation>%1, %2, %3</translation>
    </message>
    <message>
        <source>%1 裡沒有任何月份的帳（%2），不像本程式的帳簿，所以沒有還原；資料庫保持原樣。</source>
        <translation>%1 holds no month of entries (%2) and does not look like a ledger of this program, so nothing was restored; the database is unchanged.</translation>
    </message>
    <message>
        <source>它是空的</source>
        <translation>it is empty</translation>
    </message>
    <message>
        <source>它的資料表是 %1</source>
        <translation>its tables are %1</translation>
    </message>
    <message>
        <source>沒有還原，資料庫保持原樣：%1</source>
        <translation>Nothing was restored; the database is unchanged: %1</translation>
    </message>
    <message>
        <source>還原沒有完成：%1 下次開啟本程式時會從中斷的地方完成還原，不會遺失資料。</source>
        <translation>The restore did not finish: %1 The next start of the program completes it from where it stopped; no data is lost.</translation>
    </message>
    <message>
        <source>%1 不是開著的資料庫，沒有還原。</source>
        <translation>%1 is not the open database; nothing was restored.</translation>
    </message>
    <message>
        <source>資料庫還有其他連線開著，所以沒有還原。請關閉搜尋視窗後再試一次。</source>
        <translation>The database still has other connections open, so nothing was restored. Close the search window and try again.</translation>
    </message>
    <message>
        <source>無法在備份資料夾 %1 寫完備份（%2）。帳簿本身的資料都在，沒有受到影響；請檢查這個資料夾。</source>
        <translation>Cannot finish writing a backup in the backups folder %1 (%2). The ledger itself is intact and unaffected; please check this folder.</translation>
    </message>
    <message>
        <source>無法寫入還原用的暫存檔 %1（%2），沒有還原，資料庫保持原樣。</source>
        <translation>Cannot write the temporary file for the restore, %1 (%2), so nothing was restored; the database is as it was.</translation>
    </message>
    <message>
        <source>%1（開啟時留有記錄檔）</source>
        <translation>%1 (start with a leftover log)</translation>
    </message>
    <message>
        <source>資料庫 %1 旁留有記錄檔 %2；開啟資料庫會把它寫進資料庫，所以本程式要先把兩個檔案照原樣複製到 %3，但複製失敗：%4
資料庫沒有開啟，兩個檔案都保持原樣。請清出磁碟空間或檢查這個資料夾的權限後再開啟。</source>
        <translation>A log %2 lies beside the database %1; opening the database writes it into the database, so the program first copies both files as they are to %3, but the copy failed: %4
The database was not opened and both files are as they were. Please free some disk space or check the permissions of this folder, then open it again.</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
</context>
<context>
    <name>BudgetDialog</name>
    <message>
        <source>預算</source>
        <translation>Budget</translation>
    </message>
    <message>
        <source>月份(&amp;M)：</source>
        <translation>&amp;Month:</translation>
    </message>
    <message>
        <source>yyyy/MM</source>
        <translation>yyyy/MM</translation>
    </message>
    <message>
        <source>「每月預算」從這個月起生效，之前的月份保留原來的數字；「只限這個月」只用於這個月。留空表示沒有預算。整月支出沒有設定時，以各帳目預算的總和為準。</source>
        <translation>&quot;Monthly budget&quot; applies from this month on; earlier months keep their figures. &quot;This month only&quot; applies to this month alone. Leave a cell empty for no budget. Without a budget for the whole month&apos;s expenses, the sum of the item budgets is used.</translation>
    </message>
    <message>
        <source>支出帳目</source>
        <translation>Expense item</translation>
    </message>
    <message>
        <source>每月預算</source>
        <translation>Monthly budget</translation>
    </message>
    <message>
        <source>只限這個月</source>
        <translation>This month only</translation>
    </message>
    <message>
        <source>%1的預算必須是 0 或更大的整數，%2不是。</source>
        <translation>The budget of %1 must be a whole number of 0 or more; %2 is not.</translation>
    </message>
    <message>
        <source>確定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>套用(&amp;A)</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>整月支出</source>
        <translation>All expenses of the month</translation>
    </message>
    <message>
        <source>只在 %1 年 %2 月</source>
        <translation>only in %2/%1</translation>
    </message>
    <message>
        <source>%1 年 %2 月起</source>
        <translation>from %2/%1 on</translation>
    </message>
    <message>
        <source>（沒有預算）</source>
        <translation>(no budget)</translation>
    </message>
    <message>
        <source>預算已被另一個程式改過</source>
        <translation>Budget Changed Elsewhere</translation>
    </message>
    <message>
        <source>您編輯時，另一個視窗或執行中的個人記帳簿也設定了%1%2的預算。

對方設定的：%3
您的：%4

要保留哪一個？</source>
        <translation>While you were editing, another window or running copy of Personal Ledger also set the budget of %1 %2.

Theirs: %3
Yours: %4

Which one should stay?</translation>
    </message>
    <message>
        <source>保留對方設定的</source>
        <translation>Keep theirs</translation>
    </message>
    <message>
        <source>存入我的</source>
        <translation>Save mine</translation>
    </message>
    <message>
        <source>預算沒有存入；您輸入的數字還在視窗中。</source>
        <translation>The budgets were not saved; the figures you typed are still in the window.</translation>
    </message>
</context>
<context>
    <name>Budgets</name>
    <message>
        <source>預算不可為負數。</source>
        <translation>A budget cannot be negative.</translation>
    </message>
    <message>
        <source>預算的識別不正確</source>
        <translation>the budget’s identity is not valid</translation>
    </message>
    <message>
        <source>預算不可為負數</source>
        <translation>a budget cannot be negative</translation>
    </message>
    <message>
        <source>帳目名稱太長</source>
        <translation>the item name is too long</translation>
    </message>
</context>
<context>
    <name>CalendarPage</name>
    <message>
        <source>字型：</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>大小：</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>年曆</source>
        <translation>Calendar</translation>
    </message>
    <message>
        <source>記事</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>記事無法讀取，所以暫時不能編輯，以免蓋掉原來的記事檔：%1</source>
        <translation>The notes cannot be read, so they cannot be edited for now, lest the notes file be overwritten: %1</translation>
    </message>
</context>
<context>
    <name>CategoryLists</name>
    <message>
        <source>清單檔 %1 沒有讀入，為免蓋掉它的內容，所有清單都沒有儲存。請先修正或移走這個檔案。</source>
        <translation>The list file %1 was not read. So as not to overwrite its contents, no list was saved. Please repair or move that file first.</translation>
    </message>
    <message>
        <source>項目不可包含換行字元，未加入清單。</source>
        <translation>An item cannot contain a line break; it was not added to the list.</translation>
    </message>
    <message>
        <source>%1最多 %2 個字，%3有 %4 個字，記帳時無法存入，沒有加入清單。</source>
        <translation>%1 can have at most %2 characters and %3 has %4, so no entry could store it; it was not added to the list.</translation>
    </message>
    <message>
        <source>%1已在清單中，沒有再加入。</source>
        <translation>%1 is already in the list; it was not added again.</translation>
    </message>
</context>
<context>
    <name>CategoryListsDialog</name>
    <message>
        <source>個人設定</source>
        <translation>Personal Settings</translation>
    </message>
    <message>
        <source>設定帳目名稱</source>
        <translation>Items</translation>
    </message>
    <message>
        <source>新增資料名稱： </source>
        <translation>New item: </translation>
    </message>
    <message>
        <source>按&gt;&gt;&gt;鍵加到收入資料名稱，
按&lt;&lt;&lt;加到支出資料名稱，
點兩下刪除</source>
        <translation>Press &gt;&gt;&gt; to add to the income items,
press &lt;&lt;&lt; to add to the expense items,
double-click to delete</translation>
    </message>
    <message>
        <source>支出資料名稱： </source>
        <translation>Expense items: </translation>
    </message>
    <message>
        <source>收入資料名稱： </source>
        <translation>Income items: </translation>
    </message>
    <message>
        <source>&gt;&gt;&gt;</source>
        <translation>&gt;&gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt;&lt;</source>
        <translation>&lt;&lt;&lt;</translation>
    </message>
    <message>
        <source>設定結帳方式</source>
        <translation>Methods</translation>
    </message>
    <message>
        <source>新增結帳方式： </source>
        <translation>New method: </translation>
    </message>
    <message>
        <source>按&gt;&gt;&gt;鍵加到收入結帳方式，
按&lt;&lt;&lt;加到支出結帳方式，
點兩下刪除</source>
        <translation>Press &gt;&gt;&gt; to add to the income methods,
press &lt;&lt;&lt; to add to the expense methods,
double-click to delete</translation>
    </message>
    <message>
        <source>支出結帳方式： </source>
        <translation>Expense methods: </translation>
    </message>
    <message>
        <source>收入結帳方式： </source>
        <translation>Income methods: </translation>
    </message>
    <message>
        <source>確定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>套用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>清單檔 %1 在讀入後被另一個執行中的個人記帳簿改過，已把兩邊的變更合併後儲存。</source>
        <translation>The list file %1 was changed by another running Personal Ledger after it was read; both sets of changes were merged and saved.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>把「新增資料名稱」加到收入資料名稱</source>
        <translation>Add the new item to the income items</translation>
    </message>
    <message>
        <source>把「新增資料名稱」加到支出資料名稱</source>
        <translation>Add the new item to the expense items</translation>
    </message>
    <message>
        <source>把「新增結帳方式」加到收入結帳方式</source>
        <translation>Add the new method to the income methods</translation>
    </message>
    <message>
        <source>把「新增結帳方式」加到支出結帳方式</source>
        <translation>Add the new method to the expense methods</translation>
    </message>
</context>
<context>
    <name>ChangeDateDialog</name>
    <message>
        <source>更改日期</source>
        <translation>Change Date</translation>
    </message>
    <message>
        <source>新的日期(&amp;D)：</source>
        <translation>New &amp;date:</translation>
    </message>
    <message numerus="yes">
        <source>把選擇的 %n 筆資料改到這一天；換了月份的資料會移到那個月份的帳。</source>
        <translation>
            <numerusform>Moves the chosen entry to this day; an entry whose month changes goes to that month’s book.</numerusform>
            <numerusform>Moves the %n chosen entries to this day; an entry whose month changes goes to that month’s book.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ChartPage</name>
    <message>
        <source>本月收支統計</source>
        <translation>Income and expenses this month</translation>
    </message>
    <message>
        <source>本月單日收入</source>
        <translation>Income per day this month</translation>
    </message>
    <message>
        <source>本月單日支出</source>
        <translation>Expenses per day this month</translation>
    </message>
    <message>
        <source>本月收入類型</source>
        <translation>Income per item this month</translation>
    </message>
    <message>
        <source>本月支出類型</source>
        <translation>Expenses per item this month</translation>
    </message>
    <message>
        <source>本月收支查詢</source>
        <translation>Month overview</translation>
    </message>
    <message>
        <source>統計項目</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>統計圖表</source>
        <translation>Statistics chart</translation>
    </message>
    <message>
        <source>本月預算</source>
        <translation>Budget of the month</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>個人記帳簿：按月記錄每天的收入與支出。</source>
        <translation>Personal Ledger: keeps your daily income and expenses month by month.</translation>
    </message>
    <message>
        <source>顯示這段說明後結束。</source>
        <translation>Show this help and exit.</translation>
    </message>
    <message>
        <source>顯示版本後結束。</source>
        <translation>Show the version and exit.</translation>
    </message>
    <message>
        <source>帳簿與設定檔所在的資料夾。</source>
        <translation>The folder of the ledger and its settings.</translation>
    </message>
    <message>
        <source>把帳目匯出成 CSV 檔案 FILE 後結束，不開視窗。</source>
        <translation>Export the entries to the CSV file FILE and exit, without opening a window.</translation>
    </message>
    <message>
        <source>與 --export-csv 一起用：從這個月份起（例如 2025-01）。</source>
        <translation>With --export-csv: start with this month (for example 2025-01).</translation>
    </message>
    <message>
        <source>與 --export-csv 一起用：到這個月份為止（例如 2025-12）。</source>
        <translation>With --export-csv: end with this month (for example 2025-12).</translation>
    </message>
    <message>
        <source>無法理解的參數：%1</source>
        <translation>Unknown argument: %1</translation>
    </message>
    <message>
        <source>--data-dir 需要一個資料夾。</source>
        <translation>--data-dir needs a folder.</translation>
    </message>
    <message>
        <source>--from 與 --to 只能和 --export-csv 一起使用。</source>
        <translation>--from and --to can only be used with --export-csv.</translation>
    </message>
    <message>
        <source>--export-csv 需要一個檔案名稱。</source>
        <translation>--export-csv needs a file name.</translation>
    </message>
    <message>
        <source>--%1 的月份「%2」不是 yyyy-mm 的格式（例如 2025-01）。</source>
        <translation>The month “%2” of --%1 is not in the form yyyy-mm (for example 2025-01).</translation>
    </message>
    <message>
        <source>--from 的月份在 --to 之後。</source>
        <translation>The month of --from is after the month of --to.</translation>
    </message>
    <message>
        <source>即使這個資料夾已有視窗開著，也再開一個視窗。</source>
        <translation>Open another window even when one is already open on this folder.</translation>
    </message>
    <message>
        <source>讓帳簿經由同步資料夾 DIR（由 Syncthing 等同步程式在各電腦間同步）與其他電腦保持一致，同步一次後結束。</source>
        <translation>Keep the ledger in step with the other computers through the sync folder DIR (carried between them by Syncthing or another sync service), sync once and exit.</translation>
    </message>
    <message>
        <source>與 --sync-folder 一起用：這台電腦的名稱（例如 客廳電腦）。</source>
        <translation>With --sync-folder: the name of this computer (for example Living room).</translation>
    </message>
    <message>
        <source>與同步資料夾同步一次後結束，不開視窗。</source>
        <translation>Sync once with the sync folder and exit, without opening a window.</translation>
    </message>
    <message>
        <source>--computer-name 只能和 --sync-folder 一起使用。</source>
        <translation>--computer-name can only be used with --sync-folder.</translation>
    </message>
    <message>
        <source>--export-csv、--sync-folder 與 --sync 一次只能用一個。</source>
        <translation>Only one of --export-csv, --sync-folder and --sync can be used at a time.</translation>
    </message>
    <message>
        <source>--sync-folder 需要一個資料夾。</source>
        <translation>--sync-folder needs a folder.</translation>
    </message>
</context>
<context>
    <name>Csv</name>
    <message>
        <source>第 %1 行的引號沒有結束，檔案可能不完整。</source>
        <translation>The quotes opened on line %1 are never closed; the file may be incomplete.</translation>
    </message>
    <message>
        <source>第 %1 行有空字元（NUL），檔案可能已損壞或不是文字檔，所以沒有讀取它。請檢查這一行後再試。</source>
        <translation>Line %1 holds a NUL character; the file may be damaged or not a text file, so it was not read. Please check that line and try again.</translation>
    </message>
    <message>
        <source>第 %1 行不是有效的 %2 文字，所以沒有讀取檔案。請在「編碼」選擇檔案真正的編碼，或修正這一行後再試。</source>
        <translation>Line %1 is not valid %2 text, so the file was not read. Please choose the file&apos;s real encoding under “Encoding”, or correct that line and try again.</translation>
    </message>
    <message>
        <source>第 %1 行第 %2 個字元是控制字元 %3，一般文字不會有它，所以沒有讀取檔案。檔案的編碼沒有問題，請修正這一行後再試。</source>
        <translation>Character %2 of line %1 is the control character %3, which ordinary text never holds, so the file was not read. The encoding is right; please correct that line and try again.</translation>
    </message>
    <message>
        <source>ZIP 壓縮檔（Excel 的 .xlsx 活頁簿也是）</source>
        <translation>a ZIP archive (an Excel .xlsx workbook is one too)</translation>
    </message>
    <message>
        <source>舊版 Excel 活頁簿（.xls）或其他 Office 檔</source>
        <translation>an old Excel workbook (.xls) or another Office file</translation>
    </message>
    <message>
        <source>PDF 文件</source>
        <translation>a PDF document</translation>
    </message>
    <message>
        <source>gzip 壓縮檔</source>
        <translation>a gzip archive</translation>
    </message>
    <message>
        <source>PNG 圖片</source>
        <translation>a PNG image</translation>
    </message>
    <message>
        <source>JPEG 圖片</source>
        <translation>a JPEG image</translation>
    </message>
    <message>
        <source>二進位檔</source>
        <translation>a binary file</translation>
    </message>
    <message>
        <source>這個檔案是%1，不是文字檔，所以沒有讀取它。請選擇 CSV 或文字檔；試算表可以先在試算表程式另存成 CSV。</source>
        <translation>This file is %1, not a text file, so it was not read. Please choose a CSV or text file; a spreadsheet can first be saved as CSV in its spreadsheet program.</translation>
    </message>
    <message>
        <source>這個檔案是 UTF-16 文字，不是 %1。請在「編碼」選擇 UTF-16 或「自動判斷」。</source>
        <translation>This file is UTF-16 text, not %1. Please choose UTF-16 or “Automatic” under Encoding.</translation>
    </message>
</context>
<context>
    <name>CsvCommands</name>
    <message>
        <source>匯出 CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>CSV 檔案 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>已匯出 %1 筆資料到 %2。</source>
        <translation>Exported %1 entries to %2.</translation>
    </message>
    <message>
        <source>記帳簿-%1</source>
        <translation>ledger-%1</translation>
    </message>
    <message>
        <source>要匯出哪一年的帳？（西元年）</source>
        <translation>Which year do you want to export? (for example 2025)</translation>
    </message>
    <message>
        <source>帳簿中沒有「%1」年的帳。</source>
        <translation>The ledger has no entries for the year “%1”.</translation>
    </message>
    <message>
        <source>記帳簿-全部</source>
        <translation>ledger-all</translation>
    </message>
</context>
<context>
    <name>CsvImport</name>
    <message>
        <source>這一行只有 %1 欄，應有 %2 欄。</source>
        <translation>This line has only %1 fields; %2 are needed.</translation>
    </message>
    <message>
        <source>日期「%1」不是可讀的日期（例如 2026-12-17、2026/12/17 或 民國 115/12/17）。</source>
        <translation>The date “%1” cannot be read (for example 2026-12-17, 2026/12/17 or 民國 115/12/17).</translation>
    </message>
    <message>
        <source>帳目類型必須是「收入」或「支出」，「%1」不是。</source>
        <translation>The type must be “收入” (income) or “支出” (expense); “%1” is neither.</translation>
    </message>
    <message>
        <source>。</source>
        <translation>.</translation>
    </message>
    <message>
        <source>總計「%1」不等於單價 × 數量（%2）。</source>
        <translation>The total “%1” is not unit price × quantity (%2).</translation>
    </message>
    <message>
        <source>請指定「%1」在哪一欄。</source>
        <translation>Please choose the column that holds “%1”.</translation>
    </message>
    <message>
        <source>已停止檢查檔案。</source>
        <translation>Checking the file was stopped.</translation>
    </message>
    <message>
        <source>已取消匯入，沒有寫入任何資料。</source>
        <translation>The import was cancelled; nothing was written.</translation>
    </message>
    <message>
        <source>支出金額「%1」和存入金額「%2」都有數字，無法判斷是支出還是收入。</source>
        <translation>Both the withdrawal “%1” and the deposit “%2” hold an amount, so it is not clear whether this is an expense or income.</translation>
    </message>
    <message>
        <source>支出金額和存入金額都是空的。</source>
        <translation>Both the withdrawal and the deposit are empty.</translation>
    </message>
    <message>
        <source>原金額 %1</source>
        <translation>original amount %1</translation>
    </message>
    <message>
        <source>注意：依「負數為支出」的規則，每一筆都成為收入。如果檔案裡的支出沒有負號，請改選「全部為支出」，或指定支出金額欄和存入金額欄。</source>
        <translation>Note: by the rule “negative amounts are expenses”, every line becomes income. If the expenses in the file carry no minus sign, choose “All are expenses”, or choose a withdrawal column and a deposit column.</translation>
    </message>
    <message>
        <source>注意：依「負數為支出」的規則，每一筆都成為支出。如果這不對，請改選其他規則，或指定支出金額欄和存入金額欄。</source>
        <translation>Note: by the rule “negative amounts are expenses”, every line becomes an expense. If that is wrong, choose another rule, or choose a withdrawal column and a deposit column.</translation>
    </message>
    <message>
        <source>只有摘要不同於帳簿中的「%1」；勾選才會匯入。</source>
        <translation>Differs only in its summary from “%1” in the book; imported only when ticked.</translation>
    </message>
</context>
<context>
    <name>CsvImportDialog</name>
    <message>
        <source>匯入 CSV</source>
        <translation>Import CSV</translation>
    </message>
    <message>
        <source>檔案(&amp;F)：</source>
        <translation>&amp;File:</translation>
    </message>
    <message>
        <source>選擇檔案(&amp;B)…</source>
        <translation>&amp;Browse…</translation>
    </message>
    <message>
        <source>編碼(&amp;E)：</source>
        <translation>&amp;Encoding:</translation>
    </message>
    <message>
        <source>自動判斷</source>
        <translation>Detect</translation>
    </message>
    <message>
        <source>第一行是欄位名稱(&amp;H)</source>
        <translation>First line is a &amp;header</translation>
    </message>
    <message>
        <source>每個欄位在檔案的哪一欄</source>
        <translation>Which column of the file holds each field</translation>
    </message>
    <message>
        <source>日期(&amp;A)：</source>
        <translation>D&amp;ate:</translation>
    </message>
    <message>
        <source>帳目名稱(&amp;N)：</source>
        <translation>Ite&amp;m:</translation>
    </message>
    <message>
        <source>金額(&amp;M)：</source>
        <translation>Unit &amp;price:</translation>
    </message>
    <message>
        <source>數量(&amp;Q)：</source>
        <translation>&amp;Quantity:</translation>
    </message>
    <message>
        <source>帳目類型(&amp;T)：</source>
        <translation>&amp;Type:</translation>
    </message>
    <message>
        <source>結帳方式(&amp;W)：</source>
        <translation>Met&amp;hod:</translation>
    </message>
    <message>
        <source>總計(&amp;L)：</source>
        <translation>Tota&amp;l:</translation>
    </message>
    <message>
        <source>摘要(&amp;S)：</source>
        <translation>&amp;Summary:</translation>
    </message>
    <message>
        <source>沒有帳目類型欄時(&amp;R)：</source>
        <translation>Without a type &amp;column:</translation>
    </message>
    <message>
        <source>負數為支出，其餘為收入</source>
        <translation>Negative amounts are expenses, the rest income</translation>
    </message>
    <message>
        <source>全部為支出</source>
        <translation>All are expenses</translation>
    </message>
    <message>
        <source>全部為收入</source>
        <translation>All are income</translation>
    </message>
    <message>
        <source>沒有結帳方式欄時(&amp;O)：</source>
        <translation>Without a method c&amp;olumn:</translation>
    </message>
    <message>
        <source>例如：轉帳</source>
        <translation>for example: transfer</translation>
    </message>
    <message>
        <source>請選擇要匯入的 CSV 檔案。</source>
        <translation>Please choose the CSV file to import.</translation>
    </message>
    <message>
        <source>重複的資料也匯入(&amp;D)</source>
        <translation>Import &amp;duplicates too</translation>
    </message>
    <message>
        <source>匯入(&amp;I)</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>CSV 檔案 (*.csv *.txt);;所有檔案 (*)</source>
        <translation>CSV files (*.csv *.txt);;All files (*)</translation>
    </message>
    <message>
        <source>找不到檔案 %1。</source>
        <translation>The file %1 does not exist.</translation>
    </message>
    <message>
        <source>檔案 %1 太大（超過 %2 MB），沒有匯入。</source>
        <translation>The file %1 is too large (over %2 MB); nothing was imported.</translation>
    </message>
    <message>
        <source>（無）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>第 %1 欄</source>
        <translation>Column %1</translation>
    </message>
    <message>
        <source>第 %1 欄：%2</source>
        <translation>Column %1: %2</translation>
    </message>
    <message>
        <source>將新增 %1 筆；重複 %2 筆%3；拒絕 %4 筆（原因見「說明」欄）。</source>
        <translation>%1 to add; %2 duplicates %3; %4 refused (see the “Reason” column).</translation>
    </message>
    <message>
        <source>（也匯入）</source>
        <translation>(imported too)</translation>
    </message>
    <message>
        <source>（略過）</source>
        <translation>(skipped)</translation>
    </message>
    <message>
        <source>已匯入 %1 筆資料。</source>
        <translation>Imported %1 entries.</translation>
    </message>
    <message>
        <source>正在檢查檔案的每一行…</source>
        <translation>Checking every line of the file…</translation>
    </message>
    <message>
        <source>正在匯入…</source>
        <translation>Importing…</translation>
    </message>
    <message>
        <source>分類規則(&amp;L)…</source>
        <translation>Ru&amp;les…</translation>
    </message>
    <message>
        <source>以後都這樣分類(&amp;C)…</source>
        <translation>Always &amp;classify like this…</translation>
    </message>
    <message>
        <source>用預覽中選取的這一行，新增一條分類規則</source>
        <translation>Make a classification rule from the line chosen in the preview</translation>
    </message>
    <message>
        <source>請先在預覽中選一行要匯入的資料。</source>
        <translation>First choose a line to import in the preview.</translation>
    </message>
    <message>
        <source>支出金額(&amp;X)：</source>
        <translation>&amp;Withdrawal:</translation>
    </message>
    <message>
        <source>存入金額(&amp;Y)：</source>
        <translation>Deposit (&amp;Y):</translation>
    </message>
    <message>
        <source>可能重複 %1 筆：只有摘要不同於帳簿中的資料，勾選的才會匯入。</source>
        <translation>Likely duplicates: %1, differing from entries in the book only in their summary; only those ticked are imported.</translation>
    </message>
</context>
<context>
    <name>DataDir</name>
    <message>
        <source>程式所在的資料夾「%1」裡有 ledger.ini，帳簿就在那裡，但這個資料夾無法寫入。
請把整個資料夾複製到可以寫入的地方再開啟，或用 --data-dir 指定帳簿所在的資料夾。</source>
        <translation>The program&apos;s folder “%1” holds a ledger.ini, so the ledger is there, but the folder cannot be written.
Please copy the whole folder to a place that can be written and start it from there, or name the ledger&apos;s folder with --data-dir.</translation>
    </message>
    <message>
        <source>--data-dir 指定的資料夾「%1」無法建立或寫入。</source>
        <translation>The folder “%1” given with --data-dir cannot be created or written.</translation>
    </message>
    <message>
        <source>存放帳簿的資料夾「%1」無法建立或寫入。
可以用 --data-dir 指定別的資料夾。</source>
        <translation>The ledger&apos;s folder “%1” cannot be created or written.
You can name another folder with --data-dir.</translation>
    </message>
</context>
<context>
    <name>Database</name>
    <message>
        <source>無法鎖定資料庫 %1。（%2）</source>
        <translation>Cannot lock the database %1. (%2)</translation>
    </message>
    <message>
        <source>資料庫名稱不可空白。</source>
        <translation>The database name cannot be empty.</translation>
    </message>
    <message>
        <source>資料庫名稱不可包含路徑符號（/、\ 或 ..）。</source>
        <translation>The database name cannot contain path signs (/, \ or ..).</translation>
    </message>
    <message>
        <source>資料庫名稱不可包含控制字元。</source>
        <translation>The database name cannot contain control characters.</translation>
    </message>
    <message>
        <source>資料庫名稱不可包含 [ 或 ]，也不可用 ; 開頭。</source>
        <translation>The database name cannot contain [ or ], nor begin with ;.</translation>
    </message>
    <message>
        <source>資料庫名稱太長。</source>
        <translation>The database name is too long.</translation>
    </message>
    <message>
        <source>另一個執行中的個人記帳簿正在覆蓋或還原資料庫 %1，請稍後再開啟。</source>
        <translation>Another running Personal Ledger is overwriting or restoring the database %1. Please open it again later.</translation>
    </message>
    <message>
        <source>找不到資料庫檔案：%1</source>
        <translation>The database file does not exist: %1</translation>
    </message>
    <message>
        <source>%1 不是本程式的資料庫檔案，沒有開啟也沒有變更它。</source>
        <translation>%1 is not a database file of this program; it was neither opened nor changed.</translation>
    </message>
    <message>
        <source>無法開啟資料庫 %1：%2</source>
        <translation>Cannot open the database %1: %2</translation>
    </message>
    <message>
        <source>資料庫尚未開啟</source>
        <translation>The database is not open.</translation>
    </message>
    <message>
        <source>資料庫連線無法設定中文排序：%1</source>
        <translation>The database connection cannot set up the Chinese sort order: %1</translation>
    </message>
    <message>
        <source>「%1」的值超出欄位限制，資料未寫入。</source>
        <translation>The value of “%1” is beyond the field&apos;s limit; nothing was written.</translation>
    </message>
    <message>
        <source>資料庫中沒有資料表 %1。（%2）</source>
        <translation>The database has no table %1. (%2)</translation>
    </message>
    <message>
        <source>資料表缺少欄位 %1。（%2）</source>
        <translation>The table lacks the column %1. (%2)</translation>
    </message>
    <message>
        <source>磁碟空間已滿，資料沒有寫入。請清出一些磁碟空間後再試一次。</source>
        <translation>The disk is full; nothing was written. Please free some disk space and try again.</translation>
    </message>
    <message>
        <source>資料庫檔案或它所在的資料夾是唯讀的，資料沒有寫入。請檢查檔案與資料夾的寫入權限。</source>
        <translation>The database file or its folder is read-only; nothing was written. Please check the write permissions of the file and the folder.</translation>
    </message>
    <message>
        <source>資料庫正由另一個程式使用中，資料沒有寫入。請稍後再試，或先關閉那個程式。</source>
        <translation>Another program is using the database; nothing was written. Please try again later, or close that program first.</translation>
    </message>
    <message>
        <source>這個檔案不是資料庫，本程式沒有讀寫它。請確認檔案沒有被換掉，或從備份還原。</source>
        <translation>This file is not a database; the program neither read nor wrote it. Please check that the file was not replaced, or restore a backup.</translation>
    </message>
    <message>
        <source>資料庫檔案已損壞，無法讀寫。請從「檔案」選單的「還原備份」取回較早的備份。</source>
        <translation>The database file is damaged and cannot be read or written. Please bring back an earlier backup with File → Restore Backup.</translation>
    </message>
    <message>
        <source>無法開啟資料庫檔案。請檢查檔案與資料夾是否存在、是否有讀寫權限。</source>
        <translation>Cannot open the database file. Please check that the file and its folder exist and can be read and written.</translation>
    </message>
    <message>
        <source>讀寫資料庫檔案時磁碟發生錯誤，資料可能沒有寫入。請檢查磁碟後再試一次。</source>
        <translation>The disk failed while the database file was read or written; data may not have been written. Please check the disk and try again.</translation>
    </message>
    <message>
        <source>資料庫錯誤：%1</source>
        <translation>Database error: %1</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>找不到欄位：%1</source>
        <translation>No such field: %1</translation>
    </message>
    <message>
        <source>沒有選取的資料列</source>
        <translation>No row is chosen.</translation>
    </message>
    <message>
        <source>無法建立資料庫 %1：%2</source>
        <translation>Cannot create the database %1: %2</translation>
    </message>
    <message>
        <source>另一個執行中的個人記帳簿正在覆蓋或還原資料庫 %1，請稍後再試。</source>
        <translation>Another running Personal Ledger is overwriting or restoring the database %1. Please try again later.</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>找不到資料庫檔案 %1，旁邊只留有它的記錄檔：
%2

記錄檔只存著最近的變更，沒有資料庫檔案就讀不出資料；本程式沒有變更這些檔案。請把資料庫檔案放回原處，或用「檔案」選單的「還原備份」取回一份備份。</source>
        <translation>Database file %1 was not found; only its log files are left beside it:
%2

A log holds only the latest changes and cannot be read without its database file; this program has not changed these files. Put the database file back, or bring back a backup with Restore Backup in the File menu.</translation>
    </message>
</context>
<context>
    <name>DatabaseLock</name>
    <message>
        <source>鎖定檔 %1 是符號連結；為免寫到別處，本程式不經由連結開啟它，所以沒有開啟資料庫。請刪除這個連結後再開啟。</source>
        <translation>The lock file %1 is a symbolic link; so as not to write elsewhere, the program never opens it through a link, and the database was not opened. Please delete the link and open it again.</translation>
    </message>
    <message>
        <source>鎖定檔的位置 %1 被一個資料夾佔用，所以沒有開啟資料庫。請把這個資料夾移走或改名後再開啟。</source>
        <translation>A folder takes the place of the lock file %1, so the database was not opened. Please move or rename that folder and open it again.</translation>
    </message>
    <message>
        <source>無法在資料庫旁建立鎖定檔 %1（%2），所以沒有開啟資料庫。請檢查資料夾的寫入權限。</source>
        <translation>Cannot create the lock file %1 beside the database (%2), so the database was not opened. Please check that the folder can be written.</translation>
    </message>
    <message>
        <source>無法建立鎖定檔 %1（%2），所以沒有開啟資料庫。</source>
        <translation>Cannot create the lock file %1 (%2), so the database was not opened.</translation>
    </message>
</context>
<context>
    <name>DateField</name>
    <message>
        <source>選擇日期（Alt+↓）</source>
        <translation>Choose a date (Alt+↓)</translation>
    </message>
    <message>
        <source>日期「%1」不是可讀的日期，請輸入例如 %2、%3、%4 或 民國 %5。</source>
        <translation>The date “%1” cannot be read; type for example %2, %3, %4 or 民國 %5.</translation>
    </message>
    <message>
        <source>日期 %1 超出可記帳的範圍（%2 到 %3）。</source>
        <translation>The date %1 is outside the dates a ledger can hold (%2 to %3).</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>檔案路徑：</source>
        <translation>File path:</translation>
    </message>
    <message>
        <source>檔案 %1 已經存在，要取代它嗎？</source>
        <translation>The file %1 already exists. Do you want to replace it?</translation>
    </message>
</context>
<context>
    <name>EInvoiceFile</name>
    <message>
        <source>這不是電子發票的載具消費明細檔：找不到以「表頭=M」開頭的表頭行。</source>
        <translation>This is not an e-invoice carrier download: no header line begins with “表頭=M”.</translation>
    </message>
    <message>
        <source>載具消費明細檔的表頭沒有「%1」欄，無法匯入。</source>
        <translation>The header of the carrier download has no “%1” column, so it cannot be imported.</translation>
    </message>
    <message>
        <source>檔案沒有說明明細各欄的「明細=D」表頭（或其中缺少小計、品項名稱欄），這行明細沒有讀取。</source>
        <translation>The file has no “明細=D” header naming the item columns (or it lacks the subtotal or item name column); this item line was not read.</translation>
    </message>
    <message>
        <source>找不到發票「%1」的表頭（M）行，這行明細沒有匯入。</source>
        <translation>The invoice line (M) of invoice “%1” is missing; this item line was not imported.</translation>
    </message>
    <message>
        <source>已停止讀取檔案。</source>
        <translation>Reading the file was stopped.</translation>
    </message>
    <message>
        <source>第 %1 行有 %2 個字元，超過每行 %3 個字元的上限，這一行沒有讀取。</source>
        <translation>Line %1 has %2 characters, more than the limit of %3 characters a line; the line was not read.</translation>
    </message>
</context>
<context>
    <name>EInvoiceImport</name>
    <message>
        <source>作廢的發票</source>
        <translation>Voided invoice</translation>
    </message>
    <message>
        <source>沒有發票號碼。</source>
        <translation>No invoice number.</translation>
    </message>
    <message>
        <source>發票日期「%1」不是可讀的日期。</source>
        <translation>The invoice date “%1” is not a date that can be read.</translation>
    </message>
    <message>
        <source>金額「%1」不是可讀的數字。</source>
        <translation>The amount “%1” is not a number that can be read.</translation>
    </message>
    <message>
        <source>折讓 %1 元後已沒有金額。</source>
        <translation>Nothing is left after the allowance of %1 dollars.</translation>
    </message>
    <message>
        <source>金額 %1 元不是正數。</source>
        <translation>The amount of %1 dollars is not above zero.</translation>
    </message>
    <message>
        <source>這張發票已經匯入過。</source>
        <translation>This invoice has been imported before.</translation>
    </message>
    <message>
        <source>檔案中已有同一張發票。</source>
        <translation>The same invoice is already earlier in the file.</translation>
    </message>
    <message>
        <source>已扣除折讓 %1 元</source>
        <translation>Allowance of %1 dollars taken off</translation>
    </message>
    <message>
        <source>已停止檢查發票。</source>
        <translation>Checking the invoices was stopped.</translation>
    </message>
    <message>
        <source>金額「%1」太大：一筆最多 %2 元。</source>
        <translation>The amount “%1” is too large: an entry holds at most %2 dollars.</translation>
    </message>
    <message>
        <source>發票狀態是空的，不知道是否已退貨或註銷；勾選才會匯入。</source>
        <translation>The invoice status is empty, so it is not known whether it was returned or cancelled; imported only when ticked.</translation>
    </message>
    <message>
        <source>發票狀態「%1」不是開立或作廢；勾選才會匯入。</source>
        <translation>The invoice status “%1” is neither issued nor voided; imported only when ticked.</translation>
    </message>
</context>
<context>
    <name>EInvoiceImportDialog</name>
    <message>
        <source>匯入電子發票</source>
        <translation>Import E-Invoices</translation>
    </message>
    <message>
        <source>載具消費明細檔(&amp;F)：</source>
        <translation>Carrier download &amp;file:</translation>
    </message>
    <message>
        <source>選擇檔案(&amp;B)…</source>
        <translation>&amp;Browse…</translation>
    </message>
    <message>
        <source>編碼(&amp;E)：</source>
        <translation>&amp;Encoding:</translation>
    </message>
    <message>
        <source>自動判斷</source>
        <translation>Detect</translation>
    </message>
    <message>
        <source>UTF-8</source>
        <translation>UTF-8</translation>
    </message>
    <message>
        <source>Big5</source>
        <translation>Big5</translation>
    </message>
    <message>
        <source>結帳方式(&amp;W)：</source>
        <translation>Met&amp;hod:</translation>
    </message>
    <message>
        <source>沒有規則符合時的帳目名稱(&amp;N)：</source>
        <translation>Item when &amp;no rule matches:</translation>
    </message>
    <message>
        <source>分類規則(&amp;L)…</source>
        <translation>Ru&amp;les…</translation>
    </message>
    <message>
        <source>請選擇要匯入的載具消費明細檔。</source>
        <translation>Choose the carrier download to import.</translation>
    </message>
    <message>
        <source>以後都這樣分類(&amp;C)…</source>
        <translation>Always &amp;classify like this…</translation>
    </message>
    <message>
        <source>用預覽中選取的這一行，新增一條分類規則</source>
        <translation>Make a classification rule from the line chosen in the preview</translation>
    </message>
    <message>
        <source>匯入(&amp;I)</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>載具消費明細 (*.csv *.txt);;所有檔案 (*)</source>
        <translation>Carrier downloads (*.csv *.txt);;All files (*)</translation>
    </message>
    <message>
        <source>找不到檔案 %1。</source>
        <translation>The file %1 does not exist.</translation>
    </message>
    <message>
        <source>將新增 %1 筆支出；已匯入過的發票 %2 張、作廢的發票 %3 張略過；拒絕 %4 行（原因見「說明」欄）。</source>
        <translation>%1 expenses will be added; %2 invoices imported before and %3 voided invoices are skipped; %4 lines are refused (see the Note column for why).</translation>
    </message>
    <message>
        <source>請先在預覽中選一張要匯入的發票。</source>
        <translation>First choose an invoice to import in the preview.</translation>
    </message>
    <message>
        <source>已匯入 %1 張發票。</source>
        <translation>%1 invoices imported.</translation>
    </message>
    <message>
        <source>正在讀取檔案的每一行…</source>
        <translation>Reading every line of the file…</translation>
    </message>
    <message>
        <source>正在檢查每一張發票…</source>
        <translation>Checking every invoice…</translation>
    </message>
    <message>
        <source>狀態不明的發票 %1 張（例如已退貨），勾選的才會匯入。</source>
        <translation>Invoices of unknown status (a return, for example): %1; only those ticked are imported.</translation>
    </message>
    <message>
        <source>正在匯入…</source>
        <translation>Importing…</translation>
    </message>
</context>
<context>
    <name>EntryCommands</name>
    <message>
        <source>請先選擇一筆資料</source>
        <translation>Please choose an entry first.</translation>
    </message>
    <message>
        <source>刪除資料</source>
        <translation>Delete Entry</translation>
    </message>
    <message>
        <source>你確定要刪除這筆資料嗎?<byte value="xd"/>
刪除後，在程式關閉前都可以按 Ctrl+Z 把這筆資料救回來。</source>
        <translation>Are you sure you want to delete this entry?
Until the program is closed, Ctrl+Z brings it back.</translation>
    </message>
    <message>
        <source>您要刪除的這筆資料，在那之後已由另一個視窗或執行中的個人記帳簿改成：
%1

您看到的是：
%2

要怎麼做？</source>
        <translation>The entry you are deleting has since been changed by another window or running copy of Personal Ledger to:
%1

What you saw:
%2

What should be done?</translation>
    </message>
    <message>
        <source>您編輯時，另一個視窗或執行中的個人記帳簿也改了這筆資料的同一欄。

對方存入的：
%1

您的：
%2

要保留哪一份？</source>
        <translation>While you were editing, another window or running copy of Personal Ledger changed the same field of this entry.

Theirs:
%1

Yours:
%2

Which one should stay?</translation>
    </message>
    <message>
        <source>保留對方改過的資料，不刪除</source>
        <translation>Keep their changed entry, do not delete</translation>
    </message>
    <message>
        <source>仍然刪除</source>
        <translation>Delete it anyway</translation>
    </message>
    <message>
        <source>保留對方存入的資料</source>
        <translation>Keep theirs</translation>
    </message>
    <message>
        <source>存入我的資料</source>
        <translation>Save mine</translation>
    </message>
    <message>
        <source>資料已被另一個程式改過</source>
        <translation>Entry Changed Elsewhere</translation>
    </message>
    <message numerus="yes">
        <source>選擇的資料中有 %n 筆在那之後已由另一個視窗或執行中的個人記帳簿修改或刪除，為免蓋掉那邊的變更，沒有變更任何資料。清單已重新顯示；請看過後再選一次。</source>
        <translation>
            <numerusform>One of the chosen entries has since been changed or deleted by another window or running copy of Personal Ledger; so as not to overwrite that change, nothing was changed. The list is shown again; please look and choose again.</numerusform>
            <numerusform>%n of the chosen entries have since been changed or deleted by another window or running copy of Personal Ledger; so as not to overwrite those changes, nothing was changed. The list is shown again; please look and choose again.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>你確定要刪除選擇的 %n 筆資料嗎?<byte value="xd"/>
刪除後，在程式關閉前都可以按 Ctrl+Z 把這些資料一起救回來。</source>
        <translation>
            <numerusform>Are you sure you want to delete the chosen entry?<byte value="xd"/>
Until the program closes, Ctrl+Z brings it back.</numerusform>
            <numerusform>Are you sure you want to delete the %n chosen entries?<byte value="xd"/>
Until the program closes, Ctrl+Z brings them all back.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>EntryDialog</name>
    <message>
        <source>新增資料</source>
        <translation>New Entry</translation>
    </message>
    <message>
        <source>交易日期：</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>帳目類型：</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>帳目名稱：</source>
        <translation>Item:</translation>
    </message>
    <message>
        <source>結帳方式：</source>
        <translation>Method:</translation>
    </message>
    <message>
        <source>帳目單價：</source>
        <translation>Unit price:</translation>
    </message>
    <message>
        <source>數     量    ：</source>
        <translation>Quantity:</translation>
    </message>
    <message>
        <source>摘     要    ：</source>
        <translation>Summary:</translation>
    </message>
    <message>
        <source>支出</source>
        <translation>Expense</translation>
    </message>
    <message>
        <source>收入</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>離開</source>
        <translation>Leave</translation>
    </message>
    <message>
        <source>更新資料</source>
        <translation>Update Entry</translation>
    </message>
    <message>
        <source>請先選擇一筆資料</source>
        <translation>Please choose an entry first.</translation>
    </message>
    <message>
        <source>注意!!本筆資料並不會新增!!</source>
        <translation>Note: this entry will not be added!</translation>
    </message>
    <message>
        <source>發票號碼：</source>
        <translation>Invoice no.:</translation>
    </message>
    <message>
        <source>紙本發票的號碼（兩個英文字母加 8 位數字），統一發票對獎時會用到；沒有就留白</source>
        <translation>The paper invoice&apos;s number (two letters and 8 digits), used to check the invoice lottery; leave empty if none</translation>
    </message>
    <message>
        <source>%1（民國 %2 年）</source>
        <translation>%1 (ROC year %2)</translation>
    </message>
    <message>
        <source>記在 %1</source>
        <translation>Will be recorded on %1</translation>
    </message>
    <message>
        <source>可能是 %1，確認時請選擇</source>
        <translation>Could be %1; you will be asked on confirming</translation>
    </message>
    <message>
        <source> 或 </source>
        <translation> or </translation>
    </message>
    <message>
        <source>哪一天？</source>
        <translation>Which day?</translation>
    </message>
    <message>
        <source>「%1」的年份可以是民國年，也可以是西元年的後兩位。這筆資料要記在哪一天？</source>
        <translation>The year of “%1” can be an ROC year or the last two digits of a Western year. On which day should this entry be recorded?</translation>
    </message>
    <message>
        <source>新的帳目名稱</source>
        <translation>New item name</translation>
    </message>
    <message>
        <source>%1不在%2的帳目名稱清單中。要把它加入清單嗎？</source>
        <translation>%1 is not in the list of %2 item names. Add it to the list?</translation>
    </message>
    <message>
        <source>加入清單，並新增這筆資料</source>
        <translation>Add it to the list and add this entry</translation>
    </message>
    <message>
        <source>只新增這筆資料，不加入清單</source>
        <translation>Add this entry only, not to the list</translation>
    </message>
    <message>
        <source>請選擇帳目名稱。若清單是空的，請先在「個人設定」加入帳目名稱。</source>
        <translation>Please choose an item name. If the list is empty, add item names in Settings first.</translation>
    </message>
</context>
<context>
    <name>EntryMove</name>
    <message>
        <source>「%1」的摘要有 %2 個字，但 %3 年 %4 月的帳最多只能放 %5 個字，所以沒有更改任何日期。請先把摘要改短。</source>
        <translation>The summary of “%1” has %2 characters, but the book of %4/%3 holds at most %5, so no date was changed. Please shorten the summary first.</translation>
    </message>
</context>
<context>
    <name>EntryRecord</name>
    <message>
        <source>%1最多只能有 %2 個字，現在有 %3 個字。</source>
        <translation>%1 can have at most %2 characters; it has %3.</translation>
    </message>
    <message>
        <source>資料表中有 %1 筆資料的編號都是 %2，無法確定是哪一筆，所以沒有變更任何資料。這個資料表可能是在本程式以外建立的。</source>
        <translation>The table holds %1 entries with the number %2, so it is not clear which one is meant, and nothing was changed. The table may have been made outside this program.</translation>
    </message>
    <message>
        <source>請輸入帳目單價</source>
        <translation>Please enter the unit price.</translation>
    </message>
    <message>
        <source>請輸入數量</source>
        <translation>Please enter the quantity.</translation>
    </message>
    <message>
        <source>帳目單價</source>
        <translation>Unit price</translation>
    </message>
    <message>
        <source>這筆資料已不存在，可能已由另一個視窗或程式刪除；清單已重新顯示。</source>
        <translation>This entry no longer exists; another window or program may have deleted it. The list has been shown again.</translation>
    </message>
    <message>
        <source>%1必須是整數，%2不是。</source>
        <translation>%1 must be a whole number; %2 is not.</translation>
    </message>
    <message>
        <source>%1必須是整數（帳目只記到元，不會自動進位），%2有小數。</source>
        <translation>%1 must be a whole number (the ledger keeps whole dollars and rounds nothing by itself); %2 has a fraction.</translation>
    </message>
    <message>
        <source>%1最多 %2，%3太大。</source>
        <translation>%1 can be at most %2; %3 is too large.</translation>
    </message>
    <message>
        <source>%1最少 %2，%3太小。</source>
        <translation>%1 must be at least %2; %3 is too small.</translation>
    </message>
    <message>
        <source>總計（帳目單價 × 數量 = %1）超出範圍：總計最多 %2，最少 %3。</source>
        <translation>The total (unit price × quantity = %1) is out of range: a total can be at most %2 and at least %3.</translation>
    </message>
    <message>
        <source>%1 %2 %3（%4）%5 × %6 = %7 %8</source>
        <translation>%1 %2 %3 (%4) %5 × %6 = %7 %8</translation>
    </message>
</context>
<context>
    <name>ExportTarget</name>
    <message>
        <source>不能匯出到 %1：那是帳簿的檔案 %2，匯出不會寫到它上面。請存到帳簿資料夾以外的地方。</source>
        <translation>Cannot export to %1: that is the ledger&apos;s file %2, and an export never writes over it. Save the export outside the ledger&apos;s folder.</translation>
    </message>
    <message>
        <source>不能匯出到 %1：這會寫進帳簿的資料夾 %2。為免蓋掉帳簿、備份或設定，匯出不寫到那裡；請存到這個資料夾以外的地方。</source>
        <translation>Cannot export to %1: it would go into the ledger&apos;s folder %2. An export never writes there, so that it cannot overwrite the ledger, its backups or settings; save it outside this folder.</translation>
    </message>
    <message>
        <source>無法匯出到 %1：資料夾 %2 不存在。請先建立它，或選別的資料夾。</source>
        <translation>Cannot export to %1: the folder %2 does not exist. Create it first or choose another folder.</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>無法辨識清單檔 %1 的文字編碼（只接受 Big5 或 UTF-8），沒有讀入也沒有變更它。</source>
        <translation>The text encoding of the list file %1 is not recognised (only Big5 or UTF-8); it was neither read nor changed.</translation>
    </message>
    <message>
        <source>磁碟空間已滿，請清出一些空間後再試一次。（%1）</source>
        <translation>The disk is full. Please free some space and try again. (%1)</translation>
    </message>
    <message>
        <source>檔案或它所在的資料夾是唯讀的，請檢查它們的寫入權限。（%1）</source>
        <translation>The file or its folder is read-only. Please check their write permissions. (%1)</translation>
    </message>
    <message>
        <source>檔案超過系統允許的大小。（%1）</source>
        <translation>The file is larger than the system allows. (%1)</translation>
    </message>
    <message>
        <source>無法寫入檔案 %1，原來的檔案保持不變。%2</source>
        <translation>Cannot write the file %1; the previous file is unchanged. %2</translation>
    </message>
    <message>
        <source>無法開啟檔案 %1：%2</source>
        <translation>Cannot open the file %1: %2</translation>
    </message>
    <message>
        <source>%1 不是一般檔案（而是資料夾、裝置或管道），沒有讀取它。</source>
        <translation>%1 is not a regular file (but a folder, device or pipe); it was not read.</translation>
    </message>
    <message>
        <source>檔案 %1 超過 %2 MB，不像本程式的文字檔，沒有讀取它。</source>
        <translation>The file %1 is over %2 MB, which no text file of this program is; it was not read.</translation>
    </message>
    <message>
        <source>無法讀取檔案 %1：%2</source>
        <translation>Cannot read the file %1: %2</translation>
    </message>
    <message>
        <source>它是符號連結，為免寫到別處的檔案，本程式不經由連結寫入；請把連結換成一般檔案。</source>
        <translation>It is a symbolic link; so as not to write a file elsewhere, the program never writes through a link. Please replace the link with a regular file.</translation>
    </message>
    <message>
        <source>它不是一般檔案（而是資料夾、裝置或管道）。</source>
        <translation>It is not a regular file (but a folder, device or pipe).</translation>
    </message>
    <message>
        <source>清單檔 %1 的第 %2 行有空字元（NUL），檔案可能已損壞；沒有讀入也沒有變更它。請從備份取回這個檔案，或用文字編輯器刪掉那個字元。</source>
        <translation>Line %2 of the list file %1 holds a NUL character; the file may be damaged. It was neither read nor changed. Bring the file back from a backup, or delete that character with a text editor.</translation>
    </message>
</context>
<context>
    <name>ImportPreviewModel</name>
    <message>
        <source>新增</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>重複</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>拒絕</source>
        <translation>Refused</translation>
    </message>
    <message>
        <source>帳簿中已有相同的資料</source>
        <translation>The ledger already holds the same entry</translation>
    </message>
    <message>
        <source>行</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>結果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>說明</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>略過</source>
        <translation>Skipped</translation>
    </message>
    <message>
        <source>規則</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>可能重複</source>
        <translation>Likely duplicate</translation>
    </message>
    <message>
        <source>狀態不明</source>
        <translation>Unknown status</translation>
    </message>
</context>
<context>
    <name>ImportProgress</name>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>Ledger</name>
    <message>
        <source>資料已經存入帳簿，但今天的備份沒有做成：%1</source>
        <translation>The entry is in the ledger, but today&apos;s backup could not be made: %1</translation>
    </message>
    <message>
        <source>資料已經存入帳簿，但還無法整理進資料庫檔案本身（磁碟可能已滿或無法寫入）。程式稍後會自動再試，關閉程式時也會再試；在那之前，只複製 .db 檔案的備份不會有這筆資料。請清出磁碟空間或檢查資料夾的權限。</source>
        <translation>The entry is in the ledger, but it could not yet be moved into the database file itself (the disk may be full or not writable). The program tries again shortly and again when it closes; until then a copy of the .db file alone does not hold this entry. Please free some disk space or check the permissions of the folder.</translation>
    </message>
    <message>
        <source>匯入前無法先備份資料庫，所以沒有匯入任何資料：%1</source>
        <translation>The database could not be backed up before the import, so nothing was imported: %1</translation>
    </message>
    <message>
        <source>資料庫中沒有任何月份的帳，可能不是帳簿檔案；沒有寫入任何資料。</source>
        <translation>The database holds no month at all and may not be a ledger file; nothing was written.</translation>
    </message>
    <message>
        <source>清單檔 %1 在那之後已被另一個執行中的個人記帳簿改過</source>
        <translation>the list file %1 has since been changed by another running copy of the ledger</translation>
    </message>
    <message>
        <source>帳簿檔案 %1 已在本程式以外被移走或刪除，所以沒有寫入任何資料。請把檔案放回原處，或還原一份備份。</source>
        <translation>The ledger file %1 was moved away or deleted outside this program, so nothing was written. Put the file back, or restore a backup.</translation>
    </message>
    <message>
        <source>帳簿檔案 %1 在程式開著時被另一個檔案取代了（例如同步程式或另一台電腦的複本），所以剛才的變更沒有寫入。現在顯示的是新的檔案；請看過後再確認一次。</source>
        <translation>The ledger file %1 was replaced by another file while the program was open (by a sync tool, or a copy from another computer), so the change was not written. The new file is shown now; please look it over and confirm again.</translation>
    </message>
    <message>
        <source>這筆重複帳目（%1）在您編輯時已由另一個視窗或執行中的個人記帳簿改過，所以您的變更沒有存入。清單已顯示它現在的樣子；請再編輯一次。</source>
        <translation>This repeating entry (%1) was changed by another window or running copy of Personal Ledger while you were editing it, so your change was not saved. The list shows it as it is now; please edit it again.</translation>
    </message>
    <message>
        <source>規則「%1」在您編輯時已由另一個視窗或執行中的個人記帳簿改過，所以規則都沒有存入。請重新開啟規則視窗再改一次。</source>
        <translation>The rule “%1” was changed by another window or running copy of Personal Ledger while you were editing, so no rule was saved. Open the rules window again and make the change once more.</translation>
    </message>
    <message>
        <source>已還原備份，但沒能把還原記成要同步的變更，下次同步時其他電腦較新的資料會再同步進來：%1</source>
        <translation>The backup was restored, but the restore could not be recorded as changes to sync, so the other computers’ newer data will come in again at the next sync: %1</translation>
    </message>
</context>
<context>
    <name>LedgerDatabase</name>
    <message>
        <source>無法建立資料庫檔案 %1（%2）。</source>
        <translation>Cannot create the database file %1 (%2).</translation>
    </message>
    <message>
        <source>資料表 %1 缺少帳目的欄位（可能是別的程式建立或修改的），所以略過了它；其他月份照常處理。</source>
        <translation>The table %1 lacks the columns of an entry (another program may have made or changed it), so it was skipped; the other months are handled as usual.</translation>
    </message>
</context>
<context>
    <name>LedgerFile</name>
    <message>
        <source>已還原備份，還原前的資料庫另存為 %1。但還原後無法再開啟資料庫：%2
請關閉個人記帳簿後再開啟一次。</source>
        <translation>The backup was restored; the database as it was before is kept as %1. But the restored database could not be opened again: %2
Please close Personal Ledger and start it again.</translation>
    </message>
</context>
<context>
    <name>LedgerSetup</name>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>請輸入資料庫名稱
（帳簿與設定檔存放在 %1）</source>
        <translation>Please enter a database name
(the ledger and its settings are kept in %1)</translation>
    </message>
    <message>
        <source>新增資料庫</source>
        <translation>New Database</translation>
    </message>
    <message>
        <source>設定檔 %1 已損壞（空白或無法辨識），讀不出資料庫名稱。為免蓋掉您的資料，本程式沒有建立或變更任何檔案。請從備份取回這個設定檔，或確定不再需要時把它移走，再重新啟動本程式。</source>
        <translation>The settings file %1 is damaged (empty or unreadable); the database name cannot be read from it. So as not to overwrite your data, the program made and changed no file. Please bring the settings file back from a backup, or move it away if you are sure it is no longer needed, and start the program again.</translation>
    </message>
    <message>
        <source>資料庫已存在，請問要覆蓋嗎?<byte value="xd"/>
原來的資料庫會移到 %1 保存，需要時可用「檔案」選單的「還原備份」取回。</source>
        <translation>The database already exists. Do you want to overwrite it?
The existing database will be kept at %1; File → Restore Backup brings it back when needed.</translation>
    </message>
    <message>
        <source>另一個執行中的個人記帳簿正在使用資料庫 %1，所以沒有覆蓋它；本程式會開啟這個資料庫。</source>
        <translation>Another running Personal Ledger is using the database %1, so it was not overwritten; the program opens that database instead.</translation>
    </message>
    <message>
        <source>設定檔中的資料庫名稱%1無效：%2</source>
        <translation>The database name %1 in the settings file is not valid: %2</translation>
    </message>
    <message>
        <source>上次還原備份時程式在中途結束了；現在已完成還原。還原前的資料庫另存為 %1。</source>
        <translation>The program ended in the middle of the last restore; the restore is now complete. The database before the restore was kept as %1.</translation>
    </message>
    <message>
        <source>另一個執行中的個人記帳簿正在使用資料庫 %1 的位置，所以沒有建立新的資料庫。請稍後再試。</source>
        <translation>Another running copy of Personal Ledger is using the place of database %1, so no new database was made. Please try again later.</translation>
    </message>
    <message>
        <source>資料庫 %1 不在，但旁邊留有它的記錄檔：
%2

沒有資料庫檔案，記錄檔裡的資料無法讀出；為免新的資料庫把它們當成自己的資料，已把它們移到 %3。</source>
        <translation>Database %1 is not there, but its log files are left beside it:
%2

Without the database file the data in the logs cannot be read. So that the new database does not take them as its own, they were moved to %3.</translation>
    </message>
</context>
<context>
    <name>LeftoverLog</name>
    <message>
        <source>資料庫 %1 旁留有記錄檔 %2：上次開著這個資料庫的程式沒有正常結束，或這個記錄檔是和資料庫一起從別處複製來的。開啟資料庫時，記錄檔裡的變更已寫進資料庫。

寫入前，這兩個檔案已照原樣複製為 %3 與 %4。「檔案」選單的「還原備份」把它列為「開啟時留有記錄檔」，還原它會把兩個檔案照原樣放回。</source>
        <translation>A log %2 lay beside the database %1: the program that last had this database open did not end normally, or the log was copied here together with the database from elsewhere. Opening the database has written the changes in the log into it.

Before that, both files were copied as they were to %3 and %4. File → Restore Backup lists them as “start with a leftover log”; restoring that copy puts both files back as they were.</translation>
    </message>
</context>
<context>
    <name>Lottery</name>
    <message>
        <source>%1年%2-%3月</source>
        <translation>ROC %1, months %2-%3</translation>
    </message>
    <message>
        <source>特別獎號碼要是 8 位數字。</source>
        <translation>The Special Prize number must be 8 digits.</translation>
    </message>
    <message>
        <source>特獎號碼要是 8 位數字。</source>
        <translation>The Grand Prize number must be 8 digits.</translation>
    </message>
    <message>
        <source>頭獎號碼要有一到三個。</source>
        <translation>Give one to three First Prize numbers.</translation>
    </message>
    <message>
        <source>頭獎號碼「%1」不是 8 位數字。</source>
        <translation>The First Prize number &quot;%1&quot; is not 8 digits.</translation>
    </message>
    <message>
        <source>增開六獎號碼「%1」不是 3 位數字。</source>
        <translation>The Additional Sixth Prize number &quot;%1&quot; is not 3 digits.</translation>
    </message>
    <message>
        <source>雲端發票專屬獎號碼「%1」不是 8 位數字（或兩個英文字母加 8 位數字）。</source>
        <translation>The cloud invoice prize number &quot;%1&quot; is not 8 digits (or two letters and 8 digits).</translation>
    </message>
    <message>
        <source>雲端發票專屬獎號碼「%1」沒有獎金。</source>
        <translation>The cloud invoice prize number &quot;%1&quot; has no amount.</translation>
    </message>
    <message>
        <source>特別獎</source>
        <translation>Special Prize</translation>
    </message>
    <message>
        <source>特獎</source>
        <translation>Grand Prize</translation>
    </message>
    <message>
        <source>頭獎</source>
        <translation>First Prize</translation>
    </message>
    <message>
        <source>二獎</source>
        <translation>Second Prize</translation>
    </message>
    <message>
        <source>三獎</source>
        <translation>Third Prize</translation>
    </message>
    <message>
        <source>四獎</source>
        <translation>Fourth Prize</translation>
    </message>
    <message>
        <source>五獎</source>
        <translation>Fifth Prize</translation>
    </message>
    <message>
        <source>六獎</source>
        <translation>Sixth Prize</translation>
    </message>
    <message>
        <source>增開六獎</source>
        <translation>Additional Sixth Prize</translation>
    </message>
    <message>
        <source>雲端發票專屬獎</source>
        <translation>Cloud Invoice Prize</translation>
    </message>
    <message>
        <source>貼上的文字中找不到特別獎的 8 位數號碼。</source>
        <translation>The pasted text holds no 8-digit Special Prize number.</translation>
    </message>
    <message>
        <source>貼上的文字中有不只一個特別獎號碼，請檢查後再貼一次。</source>
        <translation>The pasted text holds more than one Special Prize number; check it and paste again.</translation>
    </message>
    <message>
        <source>貼上的文字中找不到特獎的 8 位數號碼。</source>
        <translation>The pasted text holds no 8-digit Grand Prize number.</translation>
    </message>
    <message>
        <source>貼上的文字中有不只一個特獎號碼，請檢查後再貼一次。</source>
        <translation>The pasted text holds more than one Grand Prize number; check it and paste again.</translation>
    </message>
    <message>
        <source>貼上的文字中找不到頭獎的 8 位數號碼。</source>
        <translation>The pasted text holds no 8-digit First Prize number.</translation>
    </message>
    <message>
        <source>貼上的文字中有超過三個頭獎號碼，請檢查後再貼一次。</source>
        <translation>The pasted text holds more than three First Prize numbers; check it and paste again.</translation>
    </message>
    <message>
        <source>請選擇一期發票。</source>
        <translation>Choose a lottery period.</translation>
    </message>
    <message>
        <source>發票號碼「%1」不對：要是兩個英文字母加 8 位數字，例如 AB12345678。</source>
        <translation>The invoice number &quot;%1&quot; is wrong: it must be two letters and 8 digits, such as AB12345678.</translation>
    </message>
    <message>
        <source>發票號碼 %1 已記在 %2 的「%3」%4 元，沒有寫入。</source>
        <translation>The invoice number %1 is already on the entry &quot;%3&quot; of %2 (%4); nothing was written.</translation>
    </message>
</context>
<context>
    <name>LotteryDialog</name>
    <message>
        <source>統一發票對獎</source>
        <translation>Invoice Lottery</translation>
    </message>
    <message>
        <source>期別(&amp;P)：</source>
        <translation>&amp;Period:</translation>
    </message>
    <message>
        <source>特別獎(&amp;S)：</source>
        <translation>&amp;Special Prize:</translation>
    </message>
    <message>
        <source>8 位數字</source>
        <translation>8 digits</translation>
    </message>
    <message>
        <source>特獎(&amp;G)：</source>
        <translation>&amp;Grand Prize:</translation>
    </message>
    <message>
        <source>頭獎(&amp;F)：</source>
        <translation>&amp;First Prize:</translation>
    </message>
    <message>
        <source>三個 8 位數號碼，以空格或逗號隔開</source>
        <translation>Three 8-digit numbers, separated by spaces or commas</translation>
    </message>
    <message>
        <source>增開六獎(&amp;X)：</source>
        <translation>Additional si&amp;xth prizes:</translation>
    </message>
    <message>
        <source>3 位數號碼，可有幾個，以空格或逗號隔開；沒有就留白</source>
        <translation>3-digit numbers, as many as announced, separated by spaces or commas; leave empty if none</translation>
    </message>
    <message>
        <source>雲端發票專屬獎(&amp;C)：</source>
        <translation>&amp;Cloud invoice prizes:</translation>
    </message>
    <message>
        <source>每個號碼後面加冒號和獎金，例如 12345678:2000 23456789:1000000；沒有就留白</source>
        <translation>Each number followed by a colon and its amount, such as 12345678:2000 23456789:1000000; leave empty if none</translation>
    </message>
    <message>
        <source>或貼上財政部公告的中獎號碼(&amp;A)：</source>
        <translation>Or paste the Ministry of Finance&apos;s &amp;announcement:</translation>
    </message>
    <message>
        <source>讀取公告的號碼(&amp;R)</source>
        <translation>&amp;Read the numbers from it</translation>
    </message>
    <message>
        <source>儲存號碼並對獎(&amp;K)</source>
        <translation>Save numbers and chec&amp;k</translation>
    </message>
    <message>
        <source>發票號碼</source>
        <translation>Invoice</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>商店或摘要</source>
        <translation>Shop or summary</translation>
    </message>
    <message>
        <source>金額</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>獎別</source>
        <translation>Prize</translation>
    </message>
    <message>
        <source>獎金</source>
        <translation>Prize money</translation>
    </message>
    <message>
        <source>狀態</source>
        <translation>State</translation>
    </message>
    <message>
        <source>記入收入「統一發票」(&amp;I)</source>
        <translation>Record as &amp;income</translation>
    </message>
    <message>
        <source>開獎日 %1；領獎期間 %2 至 %3</source>
        <translation>Drawn %1; prizes paid from %2 to %3</translation>
    </message>
    <message>
        <source>（已過領獎期限）</source>
        <translation> (claim period over)</translation>
    </message>
    <message>
        <source>（還沒開始領獎）</source>
        <translation> (not paid yet)</translation>
    </message>
    <message>
        <source>（還有 %1 天）</source>
        <translation> (%1 days left)</translation>
    </message>
    <message>
        <source>已讀入 %1 的中獎號碼；請核對後按「儲存號碼並對獎」。</source>
        <translation>Read the winning numbers of %1; check them and click &quot;Save numbers and check&quot;.</translation>
    </message>
    <message>
        <source>已讀入中獎號碼，但公告中沒有寫期別：請確認期別後按「儲存號碼並對獎」。</source>
        <translation>Read the winning numbers, but the announcement names no period: check the period and click &quot;Save numbers and check&quot;.</translation>
    </message>
    <message>
        <source>雲端發票專屬獎「%1」要寫成「號碼:獎金」，例如 12345678:2000。</source>
        <translation>Write the cloud invoice prize &quot;%1&quot; as number:amount, such as 12345678:2000.</translation>
    </message>
    <message>
        <source>（紙本）</source>
        <translation> (paper)</translation>
    </message>
    <message>
        <source>%1年%2月（帳目已刪除）</source>
        <translation>%2/%1 (entry deleted)</translation>
    </message>
    <message>
        <source>已記入收入</source>
        <translation>Recorded</translation>
    </message>
    <message>
        <source>未記入</source>
        <translation>Not recorded</translation>
    </message>
    <message>
        <source>這一期還沒有中獎號碼：請輸入或貼上公告後按「儲存號碼並對獎」。</source>
        <translation>No winning numbers for this period yet: type them or paste the announcement, then click &quot;Save numbers and check&quot;.</translation>
    </message>
    <message>
        <source>帳簿中沒有這一期的發票號碼（匯入電子發票，或在新增資料時輸入紙本發票號碼）。</source>
        <translation>The book holds no invoice of this period (import e-invoices, or type a paper invoice number with a new entry).</translation>
    </message>
    <message>
        <source>這一期的 %1 張發票都沒有中獎。</source>
        <translation>None of the %1 invoices of this period won.</translation>
    </message>
    <message>
        <source>這一期的 %1 張發票中有 %2 張中獎，獎金共 %3 元。</source>
        <translation>%2 of the %1 invoices of this period won, %3 in all.</translation>
    </message>
    <message>
        <source>已把 %1 的%2 %3 元記入 %4 的收入「統一發票」。</source>
        <translation>Recorded the %2 of %1, %3, as income of %4.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>新增資料</source>
        <translation>New Entry</translation>
    </message>
    <message>
        <source>刪除資料</source>
        <translation>Delete Entry</translation>
    </message>
    <message>
        <source>修改資料</source>
        <translation>Edit Entry</translation>
    </message>
    <message>
        <source>離開</source>
        <translation>Leave</translation>
    </message>
    <message>
        <source>搜尋帳目 (Ctrl+F)</source>
        <translation>Search entries (Ctrl+F)</translation>
    </message>
    <message>
        <source>檔案(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>匯出 CSV(&amp;X)</source>
        <translation>E&amp;xport CSV</translation>
    </message>
    <message>
        <source>新增資料(&amp;N)</source>
        <translation>&amp;New Entry</translation>
    </message>
    <message>
        <source>修改資料(&amp;E)</source>
        <translation>&amp;Edit Entry</translation>
    </message>
    <message>
        <source>刪除資料(&amp;D)</source>
        <translation>&amp;Delete Entry</translation>
    </message>
    <message>
        <source>開啟資料夾(&amp;O)</source>
        <translation>&amp;Open Data Folder</translation>
    </message>
    <message>
        <source>在檔案管理員中開啟帳簿所在的資料夾</source>
        <translation>Open the folder of the ledger in the file manager</translation>
    </message>
    <message>
        <source>搜尋(&amp;F)…</source>
        <translation>&amp;Find…</translation>
    </message>
    <message>
        <source>年度報表(&amp;R)…</source>
        <translation>Year &amp;Report…</translation>
    </message>
    <message>
        <source>目前月份(&amp;M)…</source>
        <translation>Current &amp;Month…</translation>
    </message>
    <message>
        <source>某一年(&amp;Y)…</source>
        <translation>One &amp;Year…</translation>
    </message>
    <message>
        <source>全部(&amp;A)…</source>
        <translation>&amp;All…</translation>
    </message>
    <message>
        <source>匯入 CSV(&amp;I)…</source>
        <translation>&amp;Import CSV…</translation>
    </message>
    <message>
        <source>還原備份(&amp;B)…</source>
        <translation>Restore &amp;Backup…</translation>
    </message>
    <message>
        <source>結束(&amp;Q)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>個人設定(&amp;P)</source>
        <translation>&amp;Personal Settings</translation>
    </message>
    <message>
        <source>%1月份個人記帳簿</source>
        <translation>Personal Ledger – month %1</translation>
    </message>
    <message>
        <source>%1的資料庫</source>
        <translation>Database %1</translation>
    </message>
    <message>
        <source>隱藏(&amp;H)</source>
        <translation>&amp;Hide</translation>
    </message>
    <message>
        <source>個人記帳簿</source>
        <translation>Personal Ledger</translation>
    </message>
    <message>
        <source>無法開啟檔案管理員。帳簿與設定檔存放在 %1</source>
        <translation>Cannot open the file manager. The ledger and its settings are kept in %1</translation>
    </message>
    <message>
        <source>沒有可以還原的資料庫。</source>
        <translation>There is no database to restore.</translation>
    </message>
    <message>
        <source>資料庫 %1 還沒有備份。</source>
        <translation>The database %1 has no backup yet.</translation>
    </message>
    <message>
        <source>還原備份</source>
        <translation>Restore Backup</translation>
    </message>
    <message>
        <source>請選擇要還原的備份：</source>
        <translation>Please choose the backup to restore:</translation>
    </message>
    <message>
        <source>確定要以 %1 的備份取代目前的資料庫嗎?<byte value="xd"/>
目前的資料庫會先另存一份備份。</source>
        <translation>Replace the current database with the backup of %1?
The current database is kept as one more backup first.</translation>
    </message>
    <message>
        <source>已還原 %1 的備份。還原前的資料庫另存為 %2。</source>
        <translation>The backup of %1 was restored. The database before the restore was kept as %2.</translation>
    </message>
    <message>
        <source>顯示(&amp;S)</source>
        <translation>&amp;Show</translation>
    </message>
    <message>
        <source>說明(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>預算與重複(&amp;B)</source>
        <translation>&amp;Budgets and repeats</translation>
    </message>
    <message>
        <source>設為每月重複(&amp;M)…</source>
        <translation>Repeat &amp;monthly…</translation>
    </message>
    <message>
        <source>重複帳目(&amp;R)…</source>
        <translation>&amp;Repeating entries…</translation>
    </message>
    <message>
        <source>預算(&amp;U)…</source>
        <translation>B&amp;udgets…</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Ctrl+N</translation>
    </message>
    <message>
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message>
        <source>Del</source>
        <translation>Del</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>關於(&amp;A)…</source>
        <translation>&amp;About…</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>%1已超出本月預算 %2 元。</source>
        <translation>%1 is over this month&apos;s budget by %2.</translation>
    </message>
    <message>
        <source>請先選擇一筆資料</source>
        <translation>Please choose an entry first</translation>
    </message>
    <message>
        <source>本月預算 %1，剩餘 %2</source>
        <translation>Budget of the month %1, %2 left</translation>
    </message>
    <message>
        <source>本月預算 %1，已超出 %2</source>
        <translation>Budget of the month %1, %2 over</translation>
    </message>
    <message>
        <source>匯入電子發票(&amp;V)…</source>
        <translation>Import E-In&amp;voices…</translation>
    </message>
    <message>
        <source>匯入財政部電子發票平台下載的載具消費明細</source>
        <translation>Import a carrier download from the Ministry of Finance e-invoice platform</translation>
    </message>
    <message>
        <source>分類規則(&amp;L)…</source>
        <translation>Classification Ru&amp;les…</translation>
    </message>
    <message>
        <source>%1 的帳已記入 %2 年 %3 月，不在目前顯示的月份。</source>
        <translation>The entry of %1 went into %2/%3, not the month shown.</translation>
    </message>
    <message>
        <source>編輯(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>復原(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>重做(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>已復原：%1</source>
        <translation>Undone: %1</translation>
    </message>
    <message>
        <source>已重做：%1</source>
        <translation>Redone: %1</translation>
    </message>
    <message>
        <source>復原%1(&amp;U)</source>
        <translation>&amp;Undo %1</translation>
    </message>
    <message>
        <source>重做%1(&amp;R)</source>
        <translation>&amp;Redo %1</translation>
    </message>
    <message>
        <source>同步資料夾(&amp;Y)…</source>
        <translation>S&amp;ync Folder…</translation>
    </message>
    <message>
        <source>經由同步資料夾，讓這本帳簿在家中每台電腦上保持一致</source>
        <translation>Keep this book the same on every computer of the household through a synced folder</translation>
    </message>
    <message>
        <source>同步衝突(&amp;C)…</source>
        <translation>Sync &amp;Conflicts…</translation>
    </message>
    <message>
        <source>兩台電腦改了同一筆資料時沒有留下的版本</source>
        <translation>The versions not kept when two computers changed the same entry</translation>
    </message>
    <message>
        <source>統一發票對獎(&amp;L)…</source>
        <translation>Invoice &amp;Lottery…</translation>
    </message>
    <message>
        <source>更改日期(&amp;T)…</source>
        <translation>Change Da&amp;te…</translation>
    </message>
    <message>
        <source>帳簿沒有開啟：%1</source>
        <translation>The book is not open: %1</translation>
    </message>
</context>
<context>
    <name>MonthPage</name>
    <message>
        <source>本月收支明細</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>本月收入明細</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>本月支出明細</source>
        <translation>Expenses</translation>
    </message>
    <message>
        <source>本月收支圖表</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>年曆</source>
        <translation>Calendar</translation>
    </message>
    <message>
        <source>年份：</source>
        <translation>Year:</translation>
    </message>
    <message>
        <source>全部年份</source>
        <translation>All years</translation>
    </message>
    <message>
        <source>月份：</source>
        <translation>Month:</translation>
    </message>
    <message>
        <source>全部月份</source>
        <translation>All months</translation>
    </message>
    <message>
        <source>日期：</source>
        <translation>Day:</translation>
    </message>
    <message>
        <source>整月份</source>
        <translation>Whole month</translation>
    </message>
    <message>
        <source>排序欄位名稱</source>
        <translation>Sort by</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>帳目名稱</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>帳目類型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>結帳方式</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>金額</source>
        <translation>Unit price</translation>
    </message>
    <message>
        <source>數量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>總計</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>摘要</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>排序方式</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>遞增</source>
        <translation>Ascending</translation>
    </message>
    <message>
        <source>遞減</source>
        <translation>Descending</translation>
    </message>
    <message>
        <source>帳目明細</source>
        <translation>Entries</translation>
    </message>
</context>
<context>
    <name>NotesPage</name>
    <message>
        <source>字型大小%1無效，請選擇或輸入 %2 到 %3 之間的整數。</source>
        <translation>The font size %1 is not valid. Please choose or type a whole number from %2 to %3.</translation>
    </message>
</context>
<context>
    <name>Numbers</name>
    <message>
        <source>%1不是有效的整數</source>
        <translation>%1 is not a valid whole number.</translation>
    </message>
</context>
<context>
    <name>OfferDialog</name>
    <message>
        <source>到期的重複帳目</source>
        <translation>Repeating entries due</translation>
    </message>
    <message>
        <source>以下重複帳目已經到期。按「確定」把勾選的寫入各自的月份，沒有勾選的從此略過；按「稍後」下次開啟時再列出全部。寫入前可以修改每一列。</source>
        <translation>These repeating entries are due. &quot;OK&quot; writes the ticked ones into their months and skips the others for good; &quot;Later&quot; lists them all again at the next start. Each row can be changed before it is written.</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>帳目名稱</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>帳目類型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>結帳方式</source>
        <translation>Payment method</translation>
    </message>
    <message>
        <source>帳目單價</source>
        <translation>Unit price</translation>
    </message>
    <message>
        <source>數量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>摘要</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>確定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>稍後</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>日期必須寫成 yyyy-mm-dd，例如 2005-10-31。</source>
        <translation>Write the date as yyyy-mm-dd, for example 2005-10-31.</translation>
    </message>
    <message>
        <source>第 %1 列：%2</source>
        <translation>Row %1: %2</translation>
    </message>
</context>
<context>
    <name>Period</name>
    <message>
        <source>整月份</source>
        <translation>Whole month</translation>
    </message>
    <message>
        <source>請先選擇年份。</source>
        <translation>Please choose a year first.</translation>
    </message>
    <message>
        <source>%1不是有效的年份。</source>
        <translation>%1 is not a valid year.</translation>
    </message>
    <message>
        <source>請先選擇月份。</source>
        <translation>Please choose a month first.</translation>
    </message>
    <message>
        <source>%1不是有效的月份。</source>
        <translation>%1 is not a valid month.</translation>
    </message>
    <message>
        <source>日期「%1」不在可記帳的範圍內（%2 到 %3）。</source>
        <translation>The date “%1” is outside the dates the book can hold (%2 to %3).</translation>
    </message>
    <message>
        <source>日期「%1」即 %2，不在可記帳的範圍內（%3 到 %4）。</source>
        <translation>The date “%1” is %2, outside the dates the book can hold (%3 to %4).</translation>
    </message>
</context>
<context>
    <name>RecordValues</name>
    <message>
        <source>內容不是 JSON 物件</source>
        <translation>the values are not a JSON object</translation>
    </message>
    <message>
        <source>缺少「%1」</source>
        <translation>“%1” is missing</translation>
    </message>
    <message>
        <source>「%1」不是整數</source>
        <translation>“%1” is not a whole number</translation>
    </message>
    <message>
        <source>月份「%1」不正確</source>
        <translation>the month “%1” is not valid</translation>
    </message>
    <message>
        <source>帳目的欄位不符</source>
        <translation>the entry’s columns do not match</translation>
    </message>
    <message>
        <source>日期「%1」不正確</source>
        <translation>the date “%1” is not valid</translation>
    </message>
    <message>
        <source>收支類型「%1」不正確</source>
        <translation>the type “%1” is not valid</translation>
    </message>
    <message>
        <source>總計與金額、數量不符</source>
        <translation>the total does not match the unit price and quantity</translation>
    </message>
</context>
<context>
    <name>RecurringEntries</name>
    <message>
        <source>帳目類型必須是收入或支出。</source>
        <translation>The type must be income or expense.</translation>
    </message>
    <message>
        <source>總計必須等於帳目單價乘以數量。</source>
        <translation>The total must equal unit price × quantity.</translation>
    </message>
    <message>
        <source>日期%1無效。</source>
        <translation>The date %1 is not valid.</translation>
    </message>
</context>
<context>
    <name>RecurringEntriesDialog</name>
    <message>
        <source>重複帳目</source>
        <translation>Repeating entries</translation>
    </message>
    <message>
        <source>帳目名稱</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>帳目類型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>總計</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>間隔</source>
        <translation>Every</translation>
    </message>
    <message>
        <source>下一次</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>直到</source>
        <translation>Until</translation>
    </message>
    <message>
        <source>狀態</source>
        <translation>State</translation>
    </message>
    <message>
        <source>新增(&amp;N)…</source>
        <translation>&amp;New…</translation>
    </message>
    <message>
        <source>修改(&amp;E)…</source>
        <translation>&amp;Edit…</translation>
    </message>
    <message>
        <source>暫停(&amp;P)</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>刪除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>關閉</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>每月</source>
        <translation>Monthly</translation>
    </message>
    <message>
        <source>每年</source>
        <translation>Yearly</translation>
    </message>
    <message>
        <source>每 %1 個月</source>
        <translation>Every %1 months</translation>
    </message>
    <message>
        <source>不結束</source>
        <translation>No end</translation>
    </message>
    <message>
        <source>%1（共 %2 次）</source>
        <translation>%1 (%2 times in all)</translation>
    </message>
    <message>
        <source>已結束</source>
        <translation>Ended</translation>
    </message>
    <message>
        <source>暫停</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>繼續(&amp;P)</source>
        <translation>Resume (&amp;P)</translation>
    </message>
    <message>
        <source>請先選擇一筆重複帳目</source>
        <translation>Please choose a repeating entry first</translation>
    </message>
    <message>
        <source>這筆重複帳目已不存在，可能已由另一個程式刪除。</source>
        <translation>This repeating entry no longer exists; another program may have deleted it.</translation>
    </message>
    <message>
        <source>要刪除重複帳目%1嗎？
已經寫入帳簿的帳目會留著。</source>
        <translation>Delete the repeating entry %1?
Entries already written into the ledger stay.</translation>
    </message>
    <message>
        <source>刪除重複帳目</source>
        <translation>Delete repeating entry</translation>
    </message>
</context>
<context>
    <name>RecurringOffers</name>
    <message>
        <source>重複帳目：寫入 %1 筆，略過 %2 筆。</source>
        <translation>Repeating entries: %1 written, %2 skipped.</translation>
    </message>
    <message>
        <source>另有 %1 筆已由另一個執行中的個人記帳簿處理，沒有再寫入。</source>
        <translation> %1 more were already handled by another running copy of Personal Ledger and were not written again.</translation>
    </message>
</context>
<context>
    <name>RuleDialog</name>
    <message>
        <source>以後都這樣分類</source>
        <translation>Always Classify Like This</translation>
    </message>
    <message>
        <source>匯入時，商店名稱、摘要或其他欄位含有這段文字的資料，都用這個帳目名稱。</source>
        <translation>When importing, every line whose seller, summary or other column contains this text gets this item.</translation>
    </message>
    <message>
        <source>含有文字(&amp;T)：</source>
        <translation>Containing &amp;text:</translation>
    </message>
    <message>
        <source>帳目名稱(&amp;N)：</source>
        <translation>Item &amp;name:</translation>
    </message>
    <message>
        <source>結帳方式(&amp;W)：</source>
        <translation>Met&amp;hod:</translation>
    </message>
    <message>
        <source>留白時沿用匯入時選的結帳方式</source>
        <translation>Left empty: the method chosen for the import stays</translation>
    </message>
    <message>
        <source>帳目名稱%1不在清單中，請從清單選一個。</source>
        <translation>The item name %1 is not in the list; please choose one from the list.</translation>
    </message>
</context>
<context>
    <name>Rules</name>
    <message>
        <source>請輸入規則要找的文字。</source>
        <translation>Enter the text the rule looks for.</translation>
    </message>
    <message>
        <source>請為「%1」選擇帳目名稱。</source>
        <translation>Choose an item for “%1”.</translation>
    </message>
    <message>
        <source>帳目名稱「%1」超過 %2 個字。</source>
        <translation>The item “%1” is longer than %2 characters.</translation>
    </message>
    <message>
        <source>結帳方式「%1」超過 %2 個字。</source>
        <translation>The method “%1” is longer than %2 characters.</translation>
    </message>
</context>
<context>
    <name>RulesDialog</name>
    <message>
        <source>分類規則</source>
        <translation>Classification Rules</translation>
    </message>
    <message>
        <source>匯入 CSV 或電子發票時，含有「文字」的資料用這裡的帳目名稱（檔案自己有帳目名稱時不變）。多條規則都符合時，文字最長的那條為準。</source>
        <translation>When importing a CSV file or e-invoices, lines containing the Text get the item given here (unless the file names the item itself). When several rules match, the one with the longest text wins.</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>帳目名稱</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>結帳方式</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>新增(&amp;A)</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>刪除(&amp;R)</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>規則%1的帳目名稱%2不在帳目名稱清單中，沒有儲存；請改成清單中的名稱。</source>
        <translation>The item name %2 of rule %1 is not in the item name lists; nothing was saved. Please change it to a name from the lists.</translation>
    </message>
</context>
<context>
    <name>Schedule</name>
    <message>
        <source>每月的日期必須在 1 到 31 之間。</source>
        <translation>The day of the month must be from 1 to 31.</translation>
    </message>
    <message>
        <source>重複的間隔只能是 1、2、3、6 或 12 個月。</source>
        <translation>The interval can only be 1, 2, 3, 6 or 12 months.</translation>
    </message>
    <message>
        <source>第一個月份無效。</source>
        <translation>The first month is not valid.</translation>
    </message>
    <message>
        <source>最後月份不可早於第一個月份。</source>
        <translation>The last month cannot be before the first month.</translation>
    </message>
    <message>
        <source>次數不可為負數。</source>
        <translation>The count cannot be negative.</translation>
    </message>
</context>
<context>
    <name>Search</name>
    <message>
        <source>%1 年 %2 月的帳</source>
        <translation>Entries of %1-%2</translation>
    </message>
</context>
<context>
    <name>SearchDialog</name>
    <message>
        <source>搜尋帳目</source>
        <translation>Search Entries</translation>
    </message>
    <message>
        <source>名稱或摘要(&amp;T)：</source>
        <translation>&amp;Text:</translation>
    </message>
    <message>
        <source>帳目名稱或摘要的一部分</source>
        <translation>Part of an item or a summary</translation>
    </message>
    <message>
        <source>帳目類型(&amp;Y)：</source>
        <translation>T&amp;ype:</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>收入</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>支出</source>
        <translation>Expense</translation>
    </message>
    <message>
        <source>結帳方式(&amp;M)：</source>
        <translation>&amp;Method:</translation>
    </message>
    <message>
        <source>總計從(&amp;A)：</source>
        <translation>Tot&amp;al from:</translation>
    </message>
    <message>
        <source>不限</source>
        <translation>Any</translation>
    </message>
    <message>
        <source>到：</source>
        <translation>to:</translation>
    </message>
    <message>
        <source>日期從(&amp;D)：</source>
        <translation>&amp;Date from:</translation>
    </message>
    <message>
        <source>到(&amp;O)：</source>
        <translation>t&amp;o:</translation>
    </message>
    <message>
        <source>按兩下或按 Enter 在主視窗顯示這筆帳目</source>
        <translation>Double-click or press Enter to show the entry in the main window</translation>
    </message>
    <message>
        <source>在主視窗顯示(&amp;S)</source>
        <translation>&amp;Show in Main Window</translation>
    </message>
    <message>
        <source>關閉</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>總計的範圍必須是整數。</source>
        <translation>The total range must be whole numbers.</translation>
    </message>
    <message>
        <source>輸入名稱、摘要或其他條件後開始搜尋。</source>
        <translation>Type an item, a summary or another condition to search.</translation>
    </message>
    <message>
        <source>搜尋中…</source>
        <translation>Searching…</translation>
    </message>
    <message>
        <source>共 %1 筆&#x3000;收入 %2&#x3000;支出 %3&#x3000;結餘 %4</source>
        <translation>%1 entries   Income %2   Expenses %3   Balance %4</translation>
    </message>
</context>
<context>
    <name>SeriesDialog</name>
    <message>
        <source>重複帳目</source>
        <translation>Repeating entry</translation>
    </message>
    <message>
        <source>類型(&amp;T)：</source>
        <translation>&amp;Type:</translation>
    </message>
    <message>
        <source>支出</source>
        <translation>Expense</translation>
    </message>
    <message>
        <source>收入</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>帳目名稱(&amp;N)：</source>
        <translation>&amp;Item:</translation>
    </message>
    <message>
        <source>結帳方式(&amp;M)：</source>
        <translation>Payment &amp;method:</translation>
    </message>
    <message>
        <source>帳目單價(&amp;P)：</source>
        <translation>Unit &amp;price:</translation>
    </message>
    <message>
        <source>數量(&amp;Q)：</source>
        <translation>&amp;Quantity:</translation>
    </message>
    <message>
        <source>摘要(&amp;S)：</source>
        <translation>&amp;Notes:</translation>
    </message>
    <message>
        <source>每月的日期(&amp;D)：</source>
        <translation>&amp;Day of the month:</translation>
    </message>
    <message>
        <source>間隔(&amp;I)：</source>
        <translation>&amp;Interval:</translation>
    </message>
    <message>
        <source>每月</source>
        <translation>Every month</translation>
    </message>
    <message>
        <source>每 2 個月</source>
        <translation>Every 2 months</translation>
    </message>
    <message>
        <source>每 3 個月</source>
        <translation>Every 3 months</translation>
    </message>
    <message>
        <source>每 6 個月</source>
        <translation>Every 6 months</translation>
    </message>
    <message>
        <source>每年</source>
        <translation>Every year</translation>
    </message>
    <message>
        <source>第一個月份(&amp;F)：</source>
        <translation>&amp;First month:</translation>
    </message>
    <message>
        <source>yyyy/MM</source>
        <translation>yyyy/MM</translation>
    </message>
    <message>
        <source>結束</source>
        <translation>End</translation>
    </message>
    <message>
        <source>不結束(&amp;U)</source>
        <translation>Never ends (&amp;U)</translation>
    </message>
    <message>
        <source>最後月份(&amp;L)：</source>
        <translation>&amp;Last month:</translation>
    </message>
    <message>
        <source>次數(&amp;C)：</source>
        <translation>&amp;Count:</translation>
    </message>
    <message>
        <source>確定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>請輸入帳目名稱</source>
        <translation>Please enter the item</translation>
    </message>
</context>
<context>
    <name>Statistics</name>
    <message>
        <source>本月收支統計</source>
        <translation>Income and expenses this month</translation>
    </message>
    <message>
        <source>本月單日收入</source>
        <translation>Income per day this month</translation>
    </message>
    <message>
        <source>本月單日支出</source>
        <translation>Expenses per day this month</translation>
    </message>
    <message>
        <source>本月收入類型</source>
        <translation>Income per item this month</translation>
    </message>
    <message>
        <source>本月支出類型</source>
        <translation>Expenses per item this month</translation>
    </message>
    <message>
        <source>本月收支查詢</source>
        <translation>Month overview</translation>
    </message>
</context>
<context>
    <name>StatisticsChart</name>
    <message>
        <source>預算</source>
        <translation>Budget</translation>
    </message>
    <message>
        <source>%1（超出 %2）</source>
        <translation>%1 (%2 over)</translation>
    </message>
    <message>
        <source>已支出</source>
        <translation>Spent</translation>
    </message>
</context>
<context>
    <name>StoredText</name>
    <message>
        <source>收入</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>支出</source>
        <translation>Expense</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>帳目名稱</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>帳目類型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>結帳方式</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>金額</source>
        <translation>Unit price</translation>
    </message>
    <message>
        <source>數量</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>總計</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>摘要</source>
        <translation>Summary</translation>
    </message>
</context>
<context>
    <name>Sync</name>
    <message>
        <source>預算的識別與內容不符</source>
        <translation>the budget’s identity does not match its values</translation>
    </message>
    <message>
        <source>規則的識別與內容不符</source>
        <translation>the rule’s identity does not match its values</translation>
    </message>
    <message>
        <source>同步檔案 %1 中有一筆記錄的種類與先前不同，沒有套用。</source>
        <translation>A record in the sync file %1 is of another kind than before; it was not applied.</translation>
    </message>
    <message>
        <source>同步檔案 %1 中有一筆記錄沒有套用：%2</source>
        <translation>A record in the sync file %1 was not applied: %2</translation>
    </message>
    <message>
        <source>這筆衝突已不在清單中。</source>
        <translation>This conflict is no longer in the list.</translation>
    </message>
    <message>
        <source>同步記錄無法讀取：%1</source>
        <translation>A sync record cannot be read: %1</translation>
    </message>
    <message>
        <source>一筆記錄超過 %1 位元組</source>
        <translation>a record is longer than %1 bytes</translation>
    </message>
    <message>
        <source>不是 JSON 物件（%1）</source>
        <translation>not a JSON object (%1)</translation>
    </message>
    <message>
        <source>不明的種類「%1」</source>
        <translation>unknown kind “%1”</translation>
    </message>
    <message>
        <source>識別不正確</source>
        <translation>the identity is not valid</translation>
    </message>
    <message>
        <source>版本不正確</source>
        <translation>the version is not valid</translation>
    </message>
    <message>
        <source>時間或電腦不正確</source>
        <translation>the time or the computer is not valid</translation>
    </message>
    <message>
        <source>內容不正確</source>
        <translation>the values are not valid</translation>
    </message>
</context>
<context>
    <name>SyncCommand</name>
    <message>
        <source>這本帳簿還沒有設定同步資料夾；請先用 --sync-folder 設定。</source>
        <translation>This ledger has no sync folder yet; set one up with --sync-folder first.</translation>
    </message>
</context>
<context>
    <name>SyncConflictsDialog</name>
    <message>
        <source>同步衝突</source>
        <translation>Sync Conflicts</translation>
    </message>
    <message>
        <source>兩台電腦在同步之前改了同一筆資料時，每台電腦都留下同一個版本；另一個版本列在這裡，需要時可以改用它。</source>
        <translation>When two computers changed the same entry before they synced, every computer keeps the same version; the other version is listed here and can be taken instead.</translation>
    </message>
    <message>
        <source>沒有留下的版本</source>
        <translation>Version not kept</translation>
    </message>
    <message>
        <source>現在的內容</source>
        <translation>Kept now</translation>
    </message>
    <message>
        <source>來自</source>
        <translation>From</translation>
    </message>
    <message>
        <source>改用這個版本(&amp;U)</source>
        <translation>&amp;Use This Version</translation>
    </message>
    <message>
        <source>從清單移除(&amp;R)</source>
        <translation>&amp;Remove from List</translation>
    </message>
</context>
<context>
    <name>SyncController</name>
    <message numerus="yes">
        <source>；%n 筆衝突，見「同步衝突…」</source>
        <translation>
            <numerusform>; %n conflict, see “Sync Conflicts…”</numerusform>
            <numerusform>; %n conflicts, see “Sync Conflicts…”</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>；%n 個同步檔案無法使用：%1</source>
        <translation>
            <numerusform>; %n sync file cannot be used: %1</numerusform>
            <numerusform>; %n sync files cannot be used: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>無法同步：%1</source>
        <translation>Cannot sync: %1</translation>
    </message>
    <message>
        <source>這台電腦已停止同步。</source>
        <translation>This computer no longer syncs.</translation>
    </message>
</context>
<context>
    <name>SyncDialog</name>
    <message>
        <source>同步資料夾</source>
        <translation>Sync Folder</translation>
    </message>
    <message>
        <source>選一個由同步程式（例如 Syncthing、Nextcloud）或隨身碟在各電腦間同步的資料夾。帳簿本身仍留在資料夾外；每台電腦只在同步資料夾裡寫自己的變更檔，其他電腦的變更會逐筆合併進來。</source>
        <translation>Choose a folder that a sync service (such as Syncthing or Nextcloud) or a USB stick carries between the computers. The ledger itself stays outside it; each computer writes only its own change files there, and the other computers’ changes are merged entry by entry.</translation>
    </message>
    <message>
        <source>同步資料夾(&amp;F)：</source>
        <translation>Sync &amp;folder:</translation>
    </message>
    <message>
        <source>瀏覽(&amp;B)…</source>
        <translation>&amp;Browse…</translation>
    </message>
    <message>
        <source>這台電腦的名稱(&amp;N)：</source>
        <translation>This computer’s &amp;name:</translation>
    </message>
    <message>
        <source>例如 客廳電腦</source>
        <translation>for example Living room</translation>
    </message>
    <message>
        <source>這本帳簿的電腦(&amp;C)：</source>
        <translation>The &amp;computers of this book:</translation>
    </message>
    <message>
        <source>這本帳簿的電腦</source>
        <translation>The computers of this book</translation>
    </message>
    <message>
        <source>電腦</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>最後同步</source>
        <translation>Last synced</translation>
    </message>
    <message>
        <source>開始同步(&amp;S)</source>
        <translation>&amp;Start Syncing</translation>
    </message>
    <message>
        <source>這台電腦停止同步(&amp;T)</source>
        <translation>S&amp;top Syncing This Computer</translation>
    </message>
    <message>
        <source>選擇同步資料夾</source>
        <translation>Choose the Sync Folder</translation>
    </message>
    <message>
        <source>儲存並同步(&amp;S)</source>
        <translation>&amp;Save and Sync</translation>
    </message>
    <message>
        <source>這台電腦正在同步。</source>
        <translation>This computer syncs.</translation>
    </message>
    <message>
        <source>這台電腦沒有同步。</source>
        <translation>This computer does not sync.</translation>
    </message>
    <message>
        <source>%1（這台電腦）</source>
        <translation>%1 (this computer)</translation>
    </message>
    <message>
        <source>不明</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>%1（很久沒有同步，它的變更可能還沒送來）</source>
        <translation>%1 (not synced for a long time; its changes may not have arrived yet)</translation>
    </message>
    <message>
        <source>請先選擇同步資料夾。</source>
        <translation>Please choose the sync folder first.</translation>
    </message>
    <message>
        <source>這個資料夾已有其他電腦的帳簿。要把這台電腦的帳簿與它合併嗎？兩邊都有的相同帳目只會留下一筆；之後兩邊的變更都會互相同步。</source>
        <translation>This folder already holds the book of other computers. Merge this computer’s book with it? An entry that is the same on both sides is kept once; from then on the changes of both sides are synced.</translation>
    </message>
    <message>
        <source>這台電腦停止同步後，它的變更不會再送到其他電腦，其他電腦的變更也不會再送來。帳簿與同步資料夾裡的檔案都會留著。要停止嗎？</source>
        <translation>Once this computer stops syncing, its changes no longer go to the other computers and theirs no longer come here. The ledger and the files in the sync folder stay. Stop syncing?</translation>
    </message>
</context>
<context>
    <name>SyncFolder</name>
    <message>
        <source>無法建立同步資料夾 %1。</source>
        <translation>Cannot create the sync folder %1.</translation>
    </message>
    <message>
        <source>無法寫入同步檔案 %1：%2</source>
        <translation>Cannot write the sync file %1: %2</translation>
    </message>
    <message>
        <source>同步檔案 %1 超過 %2 MB，沒有讀取。</source>
        <translation>The sync file %1 is larger than %2 MB and was not read.</translation>
    </message>
    <message>
        <source>同步檔案 %1 已損壞（%2），沒有套用。</source>
        <translation>The sync file %1 is damaged (%2); it was not applied.</translation>
    </message>
    <message>
        <source>開頭不是同步檔案的格式</source>
        <translation>it does not begin as a sync file</translation>
    </message>
    <message>
        <source>檔案屬於另一台電腦</source>
        <translation>the file belongs to another computer</translation>
    </message>
    <message>
        <source>長度不符</source>
        <translation>the length does not match</translation>
    </message>
    <message>
        <source>檢查碼不符</source>
        <translation>the checksum does not match</translation>
    </message>
    <message>
        <source>筆數不符</source>
        <translation>the number of records does not match</translation>
    </message>
    <message>
        <source>無法建立或使用同步資料夾 %1。</source>
        <translation>Cannot create or use the sync folder %1.</translation>
    </message>
    <message>
        <source>同步資料夾 %1 不是可以寫入的資料夾。</source>
        <translation>The sync folder %1 is not a folder that can be written.</translation>
    </message>
    <message>
        <source>同步資料夾 %1 不可以是帳簿的資料夾，也不可以在它裡面或包含它：帳簿的資料庫從不放進同步資料夾，同步程式才不會同時改寫它。請另選一個資料夾。</source>
        <translation>The sync folder %1 may not be the ledger’s data folder, lie in it or contain it: the ledger’s database never goes into the sync folder, so that the sync service never writes it at the same time. Please choose another folder.</translation>
    </message>
</context>
<context>
    <name>SyncSetup</name>
    <message>
        <source>%1 %2 筆</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>已同步，沒有新的變更，%1</source>
        <translation>Synced, nothing new, %1</translation>
    </message>
    <message>
        <source>已同步：%1，%2</source>
        <translation>Synced: %1, %2</translation>
    </message>
    <message>
        <source>（已刪除）</source>
        <translation>(deleted)</translation>
    </message>
    <message>
        <source>預算 %1，%2/%3 起：%4</source>
        <translation>Budget %1, from %3/%2: %4</translation>
    </message>
    <message>
        <source>整月</source>
        <translation>whole month</translation>
    </message>
    <message>
        <source>不設</source>
        <translation>none</translation>
    </message>
    <message>
        <source>已同步：送出 %1 筆，收到 %2 筆</source>
        <translation>Synced: %1 sent, %2 received</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>；%1 筆衝突，可在「同步衝突…」中查看</source>
        <translation>; %1 conflicts, see “Sync Conflicts…”</translation>
    </message>
    <message>
        <source>。</source>
        <translation>.</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>找不到這個檔案或資料夾</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>沒有權限</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>所在的磁碟是唯讀的</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>磁碟空間已滿</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>已超過磁碟配額</source>
        <translation>the disk quota is exceeded</translation>
    </message>
    <message>
        <source>磁碟讀寫錯誤</source>
        <translation>disk input/output error</translation>
    </message>
    <message>
        <source>這是一個資料夾</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>路徑中有一段不是資料夾</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>這是符號連結</source>
        <translation>it is a symbolic link</translation>
    </message>
    <message>
        <source>已經存在</source>
        <translation>it already exists</translation>
    </message>
    <message>
        <source>正在使用中</source>
        <translation>it is in use</translation>
    </message>
    <message>
        <source>名稱太長</source>
        <translation>the name is too long</translation>
    </message>
    <message>
        <source>檔案太大</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>開啟的檔案太多</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>不能跨磁碟搬移</source>
        <translation>cannot move across disks</translation>
    </message>
    <message>
        <source>資料夾不是空的</source>
        <translation>the folder is not empty</translation>
    </message>
    <message>
        <source>系統錯誤碼 %1</source>
        <translation>system error %1</translation>
    </message>
</context>
<context>
    <name>TotalsStrip</name>
    <message>
        <source>資料庫：</source>
        <translation>Database:</translation>
    </message>
    <message>
        <source>本月收入：</source>
        <translation>Income:</translation>
    </message>
    <message>
        <source>本月支出：</source>
        <translation>Expenses:</translation>
    </message>
    <message>
        <source>現金支出：</source>
        <translation>Cash:</translation>
    </message>
    <message>
        <source>信用卡支出：</source>
        <translation>Credit card:</translation>
    </message>
    <message>
        <source>結餘：</source>
        <translation>Balance:</translation>
    </message>
</context>
<context>
    <name>UndoStep</name>
    <message>
        <source>%1 年 %2 月 %3 日的「%4」在那之後已在另一個視窗或執行中的個人記帳簿被修改或刪除</source>
        <translation>the entry “%4” of %1-%2-%3 has since been changed or deleted in another window or running copy of the ledger</translation>
    </message>
    <message>
        <source>重複帳目在 %1 年 %2 月的那一次在那之後已在另一個視窗或執行中的個人記帳簿被處理或取消</source>
        <translation>the repeating entry of %1-%2 has since been handled or taken back in another window or running copy of the ledger</translation>
    </message>
    <message>
        <source>發票 %1 在那之後已由另一個視窗或執行中的個人記帳簿匯入</source>
        <translation>invoice %1 has since been imported in another window or running copy of the ledger</translation>
    </message>
    <message>
        <source>新增 %1</source>
        <translation>New %1</translation>
    </message>
    <message>
        <source>修改 %1</source>
        <translation>Edit %1</translation>
    </message>
    <message>
        <source>刪除 %1</source>
        <translation>Delete %1</translation>
    </message>
    <message>
        <source>匯入 CSV %1 筆</source>
        <translation>CSV Import (%1 entries)</translation>
    </message>
    <message>
        <source>匯入電子發票 %1 筆</source>
        <translation>E-Invoice Import (%1 entries)</translation>
    </message>
    <message>
        <source>略過重複帳目 %1 筆</source>
        <translation>Skipped Repeating Entries (%1)</translation>
    </message>
    <message>
        <source>寫入重複帳目 %1 筆</source>
        <translation>Written Repeating Entries (%1)</translation>
    </message>
    <message>
        <source>變更類別清單</source>
        <translation>Category List Changes</translation>
    </message>
    <message>
        <source>無法%1「%2」：%3。為免蓋掉那邊的變更，沒有變更任何資料。</source>
        <translation>Cannot %1 “%2”: %3. Nothing was changed, so that change is not overwritten.</translation>
    </message>
    <message>
        <source>復原</source>
        <translation>undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>redo</translation>
    </message>
    <message numerus="yes">
        <source>同步收到 %n 筆</source>
        <translation>
            <numerusform>Sync (%n entry received)</numerusform>
            <numerusform>Sync (%n entries received)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>刪除 %n 筆</source>
        <translation>
            <numerusform>Delete %n entry</numerusform>
            <numerusform>Delete %n entries</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>更改日期 %n 筆</source>
        <translation>
            <numerusform>Change date of %n entry</numerusform>
            <numerusform>Change date of %n entries</numerusform>
        </translation>
    </message>
    <message>
        <source>更改日期 %1</source>
        <translation>Change date of %1</translation>
    </message>
</context>
<context>
    <name>UserText</name>
    <message>
        <source>「%1」</source>
        <translation>“%1”</translation>
    </message>
</context>
<context>
    <name>YearReportDialog</name>
    <message>
        <source>年度報表</source>
        <translation>Year Report</translation>
    </message>
    <message>
        <source>年度(&amp;Y)：</source>
        <translation>&amp;Year:</translation>
    </message>
    <message>
        <source>圖表存成 PNG(&amp;P)…</source>
        <translation>Save Chart as &amp;PNG…</translation>
    </message>
    <message>
        <source>關閉</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>每月收支(&amp;M)</source>
        <translation>&amp;Months</translation>
    </message>
    <message>
        <source>支出項目(&amp;I)</source>
        <translation>Expense &amp;Items</translation>
    </message>
    <message>
        <source>月份</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>現金支出</source>
        <translation>Cash expenses</translation>
    </message>
    <message>
        <source>信用卡支出</source>
        <translation>Credit card expenses</translation>
    </message>
    <message>
        <source>結餘</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>占全年支出</source>
        <translation>Share of the year</translation>
    </message>
    <message>
        <source>%1月</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>%1 年度報表</source>
        <translation>Year Report %1</translation>
    </message>
    <message>
        <source>全年</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>%1 年每月收入與支出</source>
        <translation>Income and expenses per month, %1</translation>
    </message>
    <message>
        <source>年度報表-%1.png</source>
        <translation>year-report-%1.png</translation>
    </message>
    <message>
        <source>圖表存成 PNG</source>
        <translation>Save Chart as PNG</translation>
    </message>
    <message>
        <source>PNG 圖片 (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>無法把圖表轉成 PNG 圖片，沒有寫入 %1。</source>
        <translation>Cannot turn the chart into a PNG image; %1 was not written.</translation>
    </message>
    <message>
        <source>預算</source>
        <translation>Budget</translation>
    </message>
    <message>
        <source>預算餘額</source>
        <translation>Budget left</translation>
    </message>
</context>
</TS>
