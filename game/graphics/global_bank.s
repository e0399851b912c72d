| Whether frames come from the master instance's bank instead of the running instance's.
	at	0x47ccb
g_use_global_bank:
	.byte	0
