| The choice of the frame bank: non-zero takes frames from the master instance's bank.
	at	0x47ccb
g_use_global_bank:
	.byte	0
