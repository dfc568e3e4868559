/* test_dialogs_ids.h: ids for test_dialogs.rc, kept in a directory of its own so that the build's INCLUDE_DIRS is exercised. */
#define IDD_NUMBERED    123
#define IDM_OPEN        201
#define IDM_RECENT_A    211
#define IDM_RECENT_B    212
#define IDM_QUIT        202
#define IDC_NAME        301
