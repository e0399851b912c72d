| Direction tables inside scripts. A table is its last index N (0 to 255) and N + 1 entries of three
| signed bytes dx, dy, dz; a script carries one right behind a DIRTABLE code and selects it with USEDIRS,
| by the offset of its N byte inside the script's resource.

| DIRTABLE b8 bytes(3N+3): nothing to do at run time but step over the table, whose length is counted in
| 16 bits so that every N up to 255 is passed.
	at	0x45d24
R_045d24:
	moveq	#0,d0
	move.b	(a3)+,d0
	addq.w	#1,d0
	move.w	d0,d1
	add.w	d0,d0
	add.w	d1,d0
	adda.w	d0,a3
	rts

| USEDIRS w16: the instance's direction table := the one at offset w16 of its resource, 0 for the
| built-in table. The offset is not checked here, only followed later.
	at	0x45d36
R_045d36:
	move.b	(a3)+,INST_DIR_TABLE(a6)
	move.b	(a3)+,INST_DIR_TABLE+1(a6)
	rts
