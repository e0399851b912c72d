| The instance table and the node area, as the partition lays them out.
	at	0x47c82
g_instance_table:
	.long	0
	at	0x47c9c
g_node_table:
	.long	0
g_node_free:
	.word	0
	.word	0, 0			| the screen anchor and the scratch node
g_overlay_node:
	.word	0
g_overlay_on:
	.byte	0
	.byte	0
g_master_instance:
	.long	0
