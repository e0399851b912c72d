| While set, the renderer treats every View as changed and projects all its nodes again.
	at	0x47cc7
g_force_reproject:
	.byte	0
