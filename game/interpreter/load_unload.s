| The statements that load and unload resources.

	at	0x42852
| LOAD w16 str0: the resource with id w16 is loaded from the file named inline, unless that id is loaded
| already (the loader then opens nothing); the statement goes on after the name's NUL.
R_042852:
	move.b	(a3)+,d2			| the id, high byte first
	lsl.w	#8,d2
	move.b	(a3)+,d2
	movea.l	a3,a0
	bsr.w	R_046e64
1:	tst.b	(a3)+
	bne.b	1b
	rts

| UNLOAD w16: the resource with id w16 goes; the unloading returns into the statement loop, which goes on
| at A3, lowered with the script when the script moved.
R_042864:
	move.b	(a3)+,d2
	lsl.w	#8,d2
	move.b	(a3)+,d2
	bra.w	unload_resource_046fe6
